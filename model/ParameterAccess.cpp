/*
 * Reads and writes parameters by id through the value tree state, ignoring ids it does not know.
 */
#include "model/ParameterAccess.h"

#include <cmath>

namespace lira
{
void setParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr || ! std::isfinite (value))
        return;

    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    // Snapping before normalising moves a value between grid steps onto the nearest legal value,
    // and the host sees each write as one gesture.
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    parameter->endChangeGesture();
}

float readParameter (const juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback)
{
    if (auto* raw = tree.getRawParameterValue (id))
        return raw->load();
    return fallback;
}
} // namespace lira
