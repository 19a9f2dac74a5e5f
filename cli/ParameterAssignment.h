#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira::cli
{
/** Turns the text of ID=VALUE into the parameter's real value: a number in the parameter's units,
    a choice by index or item text, a switch as on/off. Returns an error message, empty on success. */
juce::String resolveAssignment (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                const juce::String& valueText, float& realValue);

/** One line per parameter: id, name, and its range or items. */
juce::String describeParameters (juce::AudioProcessorValueTreeState& tree);
} // namespace lira::cli
