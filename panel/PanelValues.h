#pragma once

#include "model/HarmonyMode.h"
#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lui
{
/** How the painters read the parameter tree: raw (real) values, whole-number indices, switches and
    normalised values. */
class PanelValues
{
public:
    explicit PanelValues (const juce::AudioProcessorValueTreeState& parameterTree) : tree (parameterTree) {}

    float raw (const juce::String& id) const { return lira::readParameter (tree, id); }

    /** A choice or step read as an index: the raw value truncated. */
    int index (const juce::String& id) const { return (int) raw (id); }

    bool isOn (const juce::String& id) const { return raw (id) > 0.5f; }

    lira::HarmonyMode harmonyMode() const { return lira::harmonyModeAt (index (lira::ids::mode)); }

    /** The parameter's current normalised value (0..1), 0 for an unknown id. */
    float normalised (const juce::String& id) const
    {
        if (auto* p = tree.getParameter (id))
            return p->getValue();
        return 0.0f;
    }

    float voiceRaw (int voice, const char* suffix) const { return raw (lira::ids::voice (voice, suffix)); }
    bool voiceOn (int voice, const char* suffix) const { return isOn (lira::ids::voice (voice, suffix)); }
    float voiceNormalised (int voice, const char* suffix) const { return normalised (lira::ids::voice (voice, suffix)); }

private:
    const juce::AudioProcessorValueTreeState& tree;
};
} // namespace lui
