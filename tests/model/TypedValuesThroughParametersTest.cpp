// Values typed into a host's generic editor, read by the parameters themselves as the host asks
// them: getValueForText gives the normalised value the host then sets.
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using lira::test::rangedParameters;

/** Every value a parameter can hold, as normalised values: every item or switch position, and for
    a continuous parameter every step of its interval from one end of the range to the other. */
std::vector<float> everyLegalValue (juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    std::vector<float> values;
    const int steps = (int) std::lround ((range.end - range.start) / range.interval);
    for (int i = 0; i <= steps; ++i)
        values.push_back (parameter.convertTo0to1 (range.start + (float) i * range.interval));
    return values;
}

TEST (TypedValues, EveryTextAParameterShowsReadsBackAsAValueShowingTheSameText)
{
    LiraProcessor processor;
    int checked = 0, wrong = 0;
    for (auto* parameter : rangedParameters (processor))
        for (const float value : everyLegalValue (*parameter))
        {
            const auto shown = parameter->getText (value, 1024);
            const auto readBack = parameter->getText (parameter->getValueForText (shown), 1024);
            ++checked;
            if (readBack != shown && ++wrong <= 10)
                ADD_FAILURE() << parameter->paramID << ": \"" << shown << "\" reads back as \"" << readBack << "\"";
        }
    EXPECT_EQ (wrong, 0) << "of " << checked;
    EXPECT_GT (checked, 60000); // the whole range of every parameter, not a sample
}

struct TypedCase
{
    const char* id;
    const char* typed;
    const char* shown; // what the parameter shows once set to the value read
};

class TypedText : public ::testing::TestWithParam<TypedCase> {};

TEST_P (TypedText, ReadsLenientFormsAndClampsToTheRange)
{
    LiraProcessor processor;
    const auto& c = GetParam();
    auto* parameter = processor.parameters.getParameter (c.id);
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (parameter->getValueForText (juce::String::fromUTF8 (c.typed)));
    EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String::fromUTF8 (c.shown)) << "typed \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P (HostEditors, TypedText, ::testing::Values (
    // Percentages: the unit is optional, spaces and a decimal comma are fine.
    TypedCase { "harm", "50 %", "50 %" },
    TypedCase { "harm", "50", "50 %" },
    TypedCase { "width", " 5%", "5 %" },
    TypedCase { "air", "33,4 %", "33 %" },
    TypedCase { "v0_hum", "150 %", "100 %" },
    TypedCase { "dbl", "-20", "0 %" },
    // Pan: L, C, R in either case; a bare number counts steps to the right.
    TypedCase { "v0_pan", "L18", "L18" },
    TypedCase { "v1_pan", "r 7", "R7" },
    TypedCase { "v2_pan", "c", "C" },
    TypedCase { "v3_pan", "-18", "L18" },
    TypedCase { "v3_pan", "R0", "C" },
    TypedCase { "v0_pan", "L80", "L50" },
    // Levels: dB optional, "-inf" in any case, the clamp below the range reading "-inf".
    TypedCase { "v0_lvl", "-12", "-12.0 dB" },
    TypedCase { "v1_lvl", "-3,5 db", "-3.5 dB" },
    TypedCase { "v2_lvl", "-INF", "-inf" },
    TypedCase { "v2_lvl", " - inf dB", "-inf" },
    TypedCase { "v3_lvl", "+20 dB", "+6.0 dB" },
    TypedCase { "v3_lvl", "-100 dB", "-inf" },
    TypedCase { "v0_lvl", "-47.9 dB", "-47.9 dB" },
    // Timbre has no unit; the plus sign is optional.
    TypedCase { "v0_tim", "1,5", "+1.5" },
    TypedCase { "v1_tim", "-9", "-6.0" },
    TypedCase { "v2_tim", "0.1", "0.1" },
    // Milliseconds.
    TypedCase { "v0_del", "40ms", "40 ms" },
    TypedCase { "v1_del", "99", "60 ms" },
    TypedCase { "glide", " 150 MS ", "150 ms" },
    TypedCase { "glide", "-5 ms", "0 ms" },
    // Choices and switches by their text, whatever the case and spacing.
    TypedCase { "mode", "acordes", "Acordes" },
    TypedCase { "v0_step", "+3  tercera", "+3 TERCERA" },
    TypedCase { "v1_step", "0 unísono", "0 UNÍSONO" },
    TypedCase { "scale", "MENOR ARMÓNICA", "Menor armónica" },
    TypedCase { "outmode", "Voz+liras", "Voz + liras" },
    TypedCase { "v2_on", " ON ", "On" },
    TypedCase { "bypass", "off", "Off" },
    TypedCase { "v0_solo", "yes", "On" }));

TEST (TypedValues, TextOfAnotherKindLeavesTheParameterWhereItIs)
{
    LiraProcessor processor;
    const std::vector<std::pair<const char*, const char*>> cases {
        { "harm", "" }, { "harm", "abc" }, { "width", "5 dB" }, { "v0_lvl", "dB" }, { "v0_lvl", "inf" },
        { "v1_lvl", "1.2.3" }, { "v0_pan", "L" }, { "v0_pan", "L-5" }, { "v1_pan", "X5" }, { "v0_tim", "1 st" },
        { "v0_del", "--5" }, { "glide", "nan" }, { "mode", "Jazz" }, { "v0_step", "+4 CUARTA" }, { "bypass", "maybe" },
    };
    for (const auto& [id, typed] : cases)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (0.61f);
        EXPECT_EQ (parameter->getValueForText (typed), parameter->getValue()) << id << " typed \"" << typed << "\"";
    }
}
} // namespace
