#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace lira
{
/** One parameter of a preset: its id and its real value (choice index, 0/1 for a switch, units otherwise). */
struct PresetValue
{
    juce::String id;
    float value = 0.0f;
};

struct FactoryPreset
{
    juce::String name;
    std::vector<PresetValue> values;
};

/** The twelve built-in presets in menu order. Each carries the same 35 pairs: "mode", the seven
    shaping values of every voice, then "harm", "width", "dbl", "air", "chRoot", "chType". */
std::vector<FactoryPreset> makeFactoryPresets();
} // namespace lira
