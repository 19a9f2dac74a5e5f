// Value texts as hosts get them: a host hands the text function convertFrom0to1 of a normalised
// value, not the value itself; for -0.35 on the pan range that is -0.34999996, which must still read
// as the legal value it stands for. The same text comes back once the parameter is set to it.
#include "engine/LiraProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ValueTextCase
{
    const char* id;
    float value;
    const char* shown;
};

std::ostream& operator<< (std::ostream& os, const ValueTextCase& c) { return os << c.id << " at " << c.value; }

class ValueText : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P (ValueText, LegalValuesReadTheSameAfterNormalising)
{
    LiraProcessor processor;
    const auto& c = GetParam();
    auto* parameter = processor.parameters.getParameter (c.id);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.value), 1024), juce::String (c.shown));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.value));
    EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (c.shown));
}

INSTANTIATE_TEST_SUITE_P (HostTexts, ValueText, ::testing::Values (
    // Levels: one decimal with its sign, and "-inf" from the floor up to where -47.9 would show.
    ValueTextCase { "v0_lvl", -48.0f, "-inf" },
    ValueTextCase { "v0_lvl", -47.9f, "-inf" },
    ValueTextCase { "v1_lvl", -47.89f, "-47.9 dB" },
    ValueTextCase { "v0_lvl", -3.0f, "-3.0 dB" },
    ValueTextCase { "v2_lvl", 2.5f, "+2.5 dB" },
    ValueTextCase { "v3_lvl", 0.0f, "0.0 dB" },
    ValueTextCase { "v3_lvl", 0.04f, "+0.0 dB" },
    // Pan: fifty steps a side, the centre a little wider than one value.
    ValueTextCase { "v0_pan", -1.0f, "L50" },
    ValueTextCase { "v3_pan", 0.2f, "R10" },
    ValueTextCase { "v1_pan", 0.35f, "R18" },
    ValueTextCase { "v0_pan", -0.35f, "L18" },
    ValueTextCase { "v2_pan", -0.45f, "L22" },
    ValueTextCase { "v1_pan", 0.009f, "C" },
    ValueTextCase { "v2_pan", 0.01f, "C" },
    ValueTextCase { "v2_pan", -0.01f, "C" },
    ValueTextCase { "v3_pan", 0.011f, "R1" },
    // Timbre: one decimal, a plus sign only above what rounds to zero.
    ValueTextCase { "v0_tim", 1.5f, "+1.5" },
    ValueTextCase { "v1_tim", -2.0f, "-2.0" },
    ValueTextCase { "v2_tim", 0.04f, "0.0" },
    ValueTextCase { "v0_tim", 0.05f, "0.1" },
    ValueTextCase { "v0_tim", 0.06f, "+0.1" },
    // Percentages and milliseconds, rounded to whole numbers.
    ValueTextCase { "harm", 0.7f, "70 %" },
    ValueTextCase { "width", 0.005f, "0 %" },
    ValueTextCase { "harm", 0.015f, "2 %" },
    ValueTextCase { "v0_hum", 0.125f, "12 %" },
    ValueTextCase { "glide", 30.0f, "30 ms" },
    ValueTextCase { "v1_del", 12.5f, "12 ms" },
    ValueTextCase { "v1_del", 13.5f, "14 ms" },
    ValueTextCase { "glide", 0.04f, "0 ms" },
    // Switches, the chord following added after the others among them.
    ValueTextCase { "chFollow", 1.0f, "On" },
    ValueTextCase { "chFollow", 0.0f, "Off" }));
} // namespace
