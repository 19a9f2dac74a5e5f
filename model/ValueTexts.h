#pragma once

#include <juce_core/juce_core.h>

/** How the float parameters show their values to the host and the editor. */
namespace lira::valueText
{
juce::String level (float decibels);
juce::String pan (float position);
juce::String timbre (float semitones);
juce::String percent (float fraction);
juce::String milliseconds (float ms);
} // namespace lira::valueText
