/*
 * Helpers for parameter tests on LiraProcessor: gather its ranged parameters, read their real
 * values from the processor's parameter state, turn normalised defaults into real values, and move
 * every parameter off its default through the processor's write path.
 */
#pragma once

#include "engine/LiraProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <map>
#include <vector>

namespace lira::test
{
inline std::vector<juce::RangedAudioParameter*> rangedParameters (LiraProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result.push_back (ranged);
    return result;
}

/** Every parameter's real value by id. */
inline std::map<juce::String, float> parameterValues (LiraProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : rangedParameters (processor))
        values[parameter->paramID] = processor.parameters.getRawParameterValue (parameter->paramID)->load();
    return values;
}

inline float valueOf (LiraProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline float defaultOf (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

/** Moves every parameter away from its default, to a value that differs from parameter to parameter. */
inline void setEveryParameterAwayFromDefault (LiraProcessor& processor)
{
    int k = 0;
    for (auto* parameter : rangedParameters (processor))
    {
        // Normalised targets step by 0.37 modulo 1: 0.23, 0.60, 0.97, 0.34 and so on.
        auto value = parameter->convertFrom0to1 (std::fmod (0.23f + 0.37f * (float) k++, 1.0f));
        if (value == defaultOf (*parameter))
            value = parameter->convertFrom0to1 (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
        processor.setParameterValue (parameter->paramID, value);
    }
}
} // namespace lira::test
