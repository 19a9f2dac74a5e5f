// Values typed into a host's generic editor, through the host API of each built bundle.
//
// A VST3 host hands typed text to the plug-in (getParamValueByString), so it reads every text the
// plug-in shows, and the lenient forms, with the plug-in's own readers. JUCE 7.0.5's LV2 host never
// asks the plug-in: LV2 has no text call, so the host shows a continuous parameter as its plain real
// value and reads a typed number as one, and finds a choice by its scale-point label.
#include "HostFixture.h"
#include "support/TypedTexts.h"

namespace lira::hosttest
{
namespace
{
    /** The plug-in's own parameters. The VST3 wrapper puts them first and hidden MIDI controller ones
        after them; the LV2 host lists them in its own order with its "enabled" control, a toggle it
        shows as On/Off but reads as a number, which is the host's business, not the plug-in's. */
    std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin, Format format)
    {
        const auto& all = plugin.getParameters();
        if (format == Format::vst3)
            return { all.begin(), all.begin() + std::min (49, all.size()) };
        std::vector<juce::AudioProcessorParameter*> own;
        for (auto* parameter : all)
            if (parameter != plugin.getBypassParameter())
                own.push_back (parameter);
        return own;
    }

    /** Normalised values to try: every item of a discrete parameter; the ends and steps between for
        a continuous one. */
    std::vector<float> valuesToTry (juce::AudioProcessorParameter& parameter)
    {
        const int steps = parameter.isDiscrete() ? parameter.getNumSteps() : 41;
        std::vector<float> values;
        for (int i = 0; i < steps; ++i)
            values.push_back ((float) i / (float) (steps - 1));
        return values;
    }

    /** The text the host shows for the value it reads from a typed text. */
    juce::String shownAfterTyping (juce::AudioProcessorParameter& parameter, const juce::String& typed)
    {
        return parameter.getText (parameter.getValueForText (typed), 1024);
    }
} // namespace

class HostTypedValues : public EachFormat
{
};

TEST_P (HostTypedValues, EveryShownTextReadsBackAsTheSameText)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto own = ownParameters (*plugin, GetParam());
    ASSERT_EQ (own.size(), 49u);
    for (auto* p : own)
    {
        auto& parameter = *p;
        SCOPED_TRACE (parameter.getName (1024).toStdString());
        for (const float value : valuesToTry (parameter))
        {
            const auto shown = parameter.getText (value, 1024);
            EXPECT_EQ (shownAfterTyping (parameter, shown), shown) << "at " << value;
        }
    }
}

TEST (HostTypedValuesVst3, PlugInReadsLenientFormsAndClamps)
{
    auto plugin = loadLira (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    for (const auto& c : lira::test::typedTexts)
    {
        auto* parameter = findByName (*plugin, juce::String::fromUTF8 (c.parameter));
        ASSERT_NE (parameter, nullptr) << c.parameter;
        EXPECT_EQ (shownAfterTyping (*parameter, juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.shown))
            << c.parameter << " typed \"" << c.typed << "\"";
    }

    // Text that is no value of its kind leaves the parameter where it is. The host keeps the value it
    // sent, not the plug-in's snapped one, so what it shows is compared.
    for (const auto& c : lira::test::foreignTexts)
    {
        auto* parameter = findByName (*plugin, juce::String::fromUTF8 (c.parameter));
        ASSERT_NE (parameter, nullptr) << c.parameter;
        parameter->setValueNotifyingHost (0.61f);
        EXPECT_EQ (shownAfterTyping (*parameter, juce::String::fromUTF8 (c.typed)), parameter->getText (parameter->getValue(), 1024))
            << c.parameter << " typed \"" << c.typed << "\"";
    }
}

TEST (HostTypedValuesLv2, HostReadsTypedRealValuesAndClamps)
{
    auto plugin = loadLira (Format::lv2);
    ASSERT_NE (plugin, nullptr);
    const lira::test::TypedText cases[] = {
        { "Armonías", "0.5", "0.5" },     { "Armonías", "3", "1" },         { "Voz 1 paneo", "-0.36", "-0.36" },
        { "Voz 1 nivel", "-12", "-12" },  { "Voz 1 nivel", "-100", "-48" }, { "Voz 1 retardo", "40", "40" },
        { "Deslizamiento", "900", "200" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = findByName (*plugin, juce::String::fromUTF8 (c.parameter));
        ASSERT_NE (parameter, nullptr) << c.parameter;
        EXPECT_NEAR (shownAfterTyping (*parameter, c.typed).getFloatValue(), juce::String (c.shown).getFloatValue(), 1.0e-5f)
            << c.parameter << " typed \"" << c.typed << "\"";
    }

    // Choices by their labels as the host reads them (JUCE 7.0.5 reads labels as Latin-1).
    auto* interval = findByName (*plugin, "Voz 1 intervalo");
    ASSERT_NE (interval, nullptr);
    const auto labels = interval->getAllValueStrings();
    ASSERT_EQ (labels.size(), 9);
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_FLOAT_EQ (interval->getValueForText (labels[i]), (float) i / 8.0f) << undoLatin1Reading (labels[i]);
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostTypedValues, ::testing::Values (Format::vst3, Format::lv2), formatTestName);
} // namespace lira::hosttest
