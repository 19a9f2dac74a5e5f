/*
 * Swaps the tree's parameter values with a stored A/B snapshot while keeping bypass as it was.
 */
#include "model/CompareSlots.h"

#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"
#include "model/PluginState.h"

namespace lira
{
void switchCompareSlot (juce::AudioProcessorValueTreeState& tree, juce::ValueTree& slotA, juce::ValueTree& slotB,
                        int& activeSlot)
{
    const auto snapshot = tree.copyState();
    auto& current = activeSlot == 0 ? slotA : slotB;
    auto& other = activeSlot == 0 ? slotB : slotA;

    // The active slot is always overwritten with the live state before anything is restored.
    current = snapshot.createCopy();
    if (! other.isValid())
        other = snapshot.createCopy();

    const bool wasBypassed = readParameter (tree, ids::bypass) > 0.5f;

    for (const auto& child : other)
    {
        const auto id = child.getProperty (pluginState::parameterIdProperty).toString();
        if (id.isEmpty() || id == ids::bypass)
            continue;
        // Values come back from the tree as double and are narrowed to float.
        setParameterValue (tree, id, (float) (double) child.getProperty (pluginState::parameterValueProperty));
    }

    setParameterValue (tree, ids::bypass, wasBypassed ? 1.0f : 0.0f);
    // Flips slot 0 to 1 and 1 to 0.
    activeSlot = 1 - activeSlot;
}
} // namespace lira
