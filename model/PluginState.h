#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
class PresetManager;

/** The plug-in state block: the parameter tree with the editor's "UI" tree inside, and the preset name. */
namespace pluginState
{
    void save (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& uiState,
               const PresetManager& presets, juce::MemoryBlock& destination);

    /** Restores nothing from a block that is empty, short, foreign or malformed. */
    void restore (const void* data, int sizeInBytes, juce::AudioProcessorValueTreeState& tree,
                  juce::ValueTree& uiState, PresetManager& presets);
} // namespace pluginState
} // namespace lira
