#pragma once

#include "model/UiState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
class PresetManager;

/** The plug-in state block: the framework's binary XML around the parameter tree, whose last child is
    a copy of the editor's "UI" tree carrying the preset name ("preset") and the window scale ("scale"). */
namespace pluginState
{
    inline constexpr const char* presetProperty = "preset";
    inline constexpr const char* scaleProperty = "scale";

    /** Each parameter's child in the tree carries its id and its value under these names (the framework's). */
    inline constexpr const char* parameterIdProperty = "id";
    inline constexpr const char* parameterValueProperty = "value";

    /** Also stores the current preset name in the live uiState, which keeps it afterwards.
        Any thread but the audio thread may call it while the editor works on the message thread. */
    void save (juce::AudioProcessorValueTreeState& tree, UiState& uiState,
               const PresetManager& presets, juce::MemoryBlock& destination);

    /** Restores nothing from a block that is empty, short, foreign or malformed. */
    void restore (const void* data, int sizeInBytes, juce::AudioProcessorValueTreeState& tree,
                  UiState& uiState, PresetManager& presets);
} // namespace pluginState
} // namespace lira
