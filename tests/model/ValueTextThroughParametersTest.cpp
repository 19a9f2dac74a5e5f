// Value texts as hosts get them: through the parameter's normalised value, not from a literal.
#include "engine/LiraProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct HostTextCase
{
    const char* id;
    float value;
    const char* expected;
};

class ValueTextThroughParameters : public ::testing::TestWithParam<HostTextCase> {};

// A host hands the text function convertFrom0to1 of a normalised value; for -0.35 on the pan range
// that is -0.34999996, which must still read as the legal value it stands for.
TEST_P (ValueTextThroughParameters, LegalValuesReadTheSameAfterNormalising)
{
    LiraProcessor processor;
    const auto& c = GetParam();
    auto* parameter = processor.parameters.getParameter (c.id);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.value), 1024), juce::String (c.expected));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.value));
    EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (c.expected));
}

INSTANTIATE_TEST_SUITE_P (HostTexts, ValueTextThroughParameters, ::testing::Values (
    HostTextCase { "v0_pan", -0.35f, "L18" },
    HostTextCase { "v1_pan", 0.35f, "R18" },
    HostTextCase { "v2_pan", -0.45f, "L22" },
    HostTextCase { "v3_pan", 0.011f, "R1" },
    HostTextCase { "harm", 0.015f, "2 %" },
    HostTextCase { "width", 0.005f, "0 %" },
    HostTextCase { "v0_hum", 0.125f, "12 %" },
    HostTextCase { "v0_tim", 0.05f, "0.1" },
    HostTextCase { "v0_tim", 0.06f, "+0.1" },
    HostTextCase { "v1_del", 12.5f, "12 ms" },
    HostTextCase { "v1_del", 13.5f, "14 ms" },
    HostTextCase { "glide", 30.0f, "30 ms" },
    HostTextCase { "v0_lvl", -3.0f, "-3.0 dB" },
    HostTextCase { "v0_lvl", -47.9f, "-inf" }));
} // namespace
