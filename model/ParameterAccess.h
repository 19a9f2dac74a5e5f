#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
/** The one write path from code: snapped, clamped, announced to the host inside a change gesture.
    Unknown ids and non-finite values change nothing. */
void setParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value);

/** A parameter's real value (choice index, 0/1 for a switch), or the fallback when the id is unknown. */
float readParameter (const juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback = 0.0f);
} // namespace lira
