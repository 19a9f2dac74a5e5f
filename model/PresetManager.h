#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace lira
{
/** Applies, loads, saves and steps through presets and remembers the name of the one in use. */
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& tree);

    /** Ids that no preset may change. */
    juce::StringArray presetExcludedIds;

    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

private:
    juce::AudioProcessorValueTreeState& tree;
    mutable std::mutex nameLock; // a host may save the state on another thread
    juce::String currentPresetName { "Default" };
};
} // namespace lira
