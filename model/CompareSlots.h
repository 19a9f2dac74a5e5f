#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
/** The A/B compare switch: stores the current values in the active slot (and in the other one when it is still
    empty, so the first switch changes nothing audible), then brings back the other slot's values and makes it
    active. Bypass is never compared: it keeps its state. Snapshot entries naming no parameter are skipped. */
void switchCompareSlot (juce::AudioProcessorValueTreeState& tree, juce::ValueTree& slotA, juce::ValueTree& slotB,
                        int& activeSlot);
} // namespace lira
