#pragma once

#include "model/VoiceLevel.h"

#include <juce_core/juce_core.h>

#include <optional>

/** How the parameters show their values to the host and the editor, and how they read a value a
    user types. Each reader is the exact inverse of its text: whatever a text function shows reads
    back as a value that shows the same text. Readers are lenient about case, spaces, a missing unit
    and a decimal comma; they return nothing for text that is not a value of their kind, and leave
    clamping to the parameter's range. */
namespace lira::valueText
{
juce::String level (float decibels);
std::optional<float> levelFromText (const juce::String& text);

juce::String pan (float position);
std::optional<float> panFromText (const juce::String& text);

juce::String timbre (float semitones);
std::optional<float> timbreFromText (const juce::String& text);

juce::String percent (float fraction);
std::optional<float> percentFromText (const juce::String& text);

juce::String milliseconds (float ms);
std::optional<float> millisecondsFromText (const juce::String& text);

juce::String onOff (bool on);
std::optional<bool> onOffFromText (const juce::String& text);

juce::String choice (const juce::StringArray& items, int index);
std::optional<int> choiceFromText (const juce::StringArray& items, const juce::String& text);
} // namespace lira::valueText
