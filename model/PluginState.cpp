#include "model/PluginState.h"

#include "model/ParameterLayout.h"

#include "model/PresetManager.h"
#include "model/StoredValue.h"
#include "model/UntrustedXml.h"

namespace lira::pluginState
{
namespace
{
    const juce::Identifier idProperty (parameterIdProperty);
    const juce::Identifier valueProperty (parameterValueProperty);
    const juce::Identifier parameterType ("PARAM");

    /** Makes the restored tree say what each parameter should hold once the framework reads it, which
        it does child by child, giving a parameter without a child its default:
        - a parameter the block does not name keeps its current value;
        - a value that is not a finite number ("nan", "inf", "1e999") would reach the engine as such, so
          that parameter keeps its current value too;
        - a finite value beyond float range is brought into it (the framework narrows it to float). */
    void settleParameterValues (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& tree)
    {
        auto currentValue = [&tree] (const juce::String& id) { return (double) tree.getRawParameterValue (id)->load(); };

        for (auto child : restored)
        {
            const auto id = child[idProperty].toString();
            if (tree.getParameter (id) == nullptr || ! child.hasProperty (valueProperty))
                continue;

            const auto stored = static_cast<double> (child[valueProperty]);
            if (const auto value = storedParameterValue (stored))
            {
                if ((double) *value != stored)
                    child.setProperty (valueProperty, (double) *value, nullptr);
            }
            else
            {
                child.setProperty (valueProperty, currentValue (id), nullptr);
            }
        }

        for (auto* parameter : tree.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (! restored.getChildWithProperty (idProperty, ranged->paramID).isValid())
                    restored.appendChild (juce::ValueTree (parameterType, { { idProperty, ranged->paramID },
                                                                             { valueProperty, currentValue (ranged->paramID) } }),
                                          nullptr);
    }
} // namespace

void save (juce::AudioProcessorValueTreeState& tree, UiState& uiState, const PresetManager& presets,
           juce::MemoryBlock& destination)
{
    auto copy = tree.copyState();

    const auto staleUi = copy.getChildWithName (UiState::type);
    if (staleUi.isValid())
        copy.removeChild (staleUi, nullptr);

    copy.appendChild (uiState.setPropertyAndCopy (presetProperty, presets.getCurrentPresetName()), nullptr);

    if (const auto xml = copy.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

void restore (const void* data, int sizeInBytes, juce::AudioProcessorValueTreeState& tree, UiState& uiState,
              PresetManager& presets)
{
    const auto xml = xmlFromStateBlock (data, sizeInBytes);
    // Not tree.state.getType(): another thread may be replacing the live tree (under its lock) right now.
    const juce::Identifier treeType (parameterTreeType);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (treeType.toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    // A root spelt in other letter case is accepted; the live tree keeps its own type so later saves match.
    if (restored.getType() != treeType)
    {
        juce::ValueTree renamed (treeType);
        renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
        restored = renamed;
    }

    const auto ui = restored.getChildWithName (UiState::type);
    if (ui.isValid())
    {
        uiState.replaceWith (ui);
        restored.removeChild (ui, nullptr);
    }

    settleParameterValues (restored, tree);
    tree.replaceState (restored);

    const auto presetName = uiState.getProperty (presetProperty);
    if (! presetName.isVoid())
        presets.setCurrentPresetName (presetName.toString());
}
} // namespace lira::pluginState
