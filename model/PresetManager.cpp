#include "model/PresetManager.h"

namespace lira
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& t) : tree (t) {}

juce::String PresetManager::getCurrentPresetName() const
{
    std::lock_guard<std::mutex> guard (nameLock);
    return currentPresetName;
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (nameLock);
    currentPresetName = name;
}
} // namespace lira
