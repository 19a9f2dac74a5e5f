#include "model/PluginState.h"

#include "model/PresetManager.h"

namespace lira::pluginState
{
void save (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree&, const PresetManager&, juce::MemoryBlock& destination)
{
    if (auto xml = tree.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

void restore (const void* data, int sizeInBytes, juce::AudioProcessorValueTreeState& tree, juce::ValueTree&, PresetManager&)
{
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (tree.state.getType()))
            tree.replaceState (juce::ValueTree::fromXml (*xml));
}
} // namespace lira::pluginState
