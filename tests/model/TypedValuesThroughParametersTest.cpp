// Values typed into a host's generic editor, read by the parameters themselves as the host asks
// them: getValueForText gives the normalised value the host then sets.
#include "support/ParameterByName.h"
#include "support/ParameterValues.h"
#include "support/TypedTexts.h"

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

class TypedTexts : public ::testing::TestWithParam<lira::test::TypedText> {};

TEST_P (TypedTexts, ReadLenientFormsAndClampToTheRange)
{
    LiraProcessor processor;
    const auto& c = GetParam();
    auto* parameter = lira::test::findByName (processor, juce::String::fromUTF8 (c.parameter));
    ASSERT_NE (parameter, nullptr) << c.parameter;
    parameter->setValueNotifyingHost (parameter->getValueForText (juce::String::fromUTF8 (c.typed)));
    EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String::fromUTF8 (c.shown)) << c.parameter << " typed \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P (HostEditors, TypedTexts, ::testing::ValuesIn (lira::test::typedTexts));

TEST (TypedValues, TextOfAnotherKindLeavesTheParameterWhereItIs)
{
    LiraProcessor processor;
    for (const auto& c : lira::test::foreignTexts)
    {
        auto* parameter = lira::test::findByName (processor, juce::String::fromUTF8 (c.parameter));
        ASSERT_NE (parameter, nullptr) << c.parameter;
        parameter->setValueNotifyingHost (0.61f);
        EXPECT_EQ (parameter->getValueForText (c.typed), parameter->getValue()) << c.parameter << " typed \"" << c.typed << "\"";
    }
}
} // namespace
