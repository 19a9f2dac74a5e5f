#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
/** Parameter tree type, saved as the root of the plug-in state. */
inline constexpr const char* parameterTreeType = "LIRAPARAMS";

/** The 49 host parameters in the order hosts see them. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Choice items shared by the layout and the editor's menus. */
juce::StringArray noteNameItems();
juce::StringArray scaleNameItems();
juce::StringArray chordTypeItems();
juce::StringArray intervalItems();
juce::StringArray outputModeItems();
juce::StringArray modeItems();
} // namespace lira
