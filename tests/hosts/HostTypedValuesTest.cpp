// Values typed into a host's generic editor, through the host API of each built bundle.
//
// A VST3 host hands typed text to the plug-in (getParamValueByString), so it reads every text the
// plug-in shows, and the lenient forms, with the plug-in's own readers. JUCE 7.0.5's LV2 host never
// asks the plug-in: LV2 has no text call, so the host shows a continuous parameter as its plain real
// value and reads a typed number as one, and finds a choice by its scale-point label.
#include "HostFixture.h"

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
            return { all.begin(), all.begin() + std::min (48, all.size()) };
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
    ASSERT_EQ (own.size(), 48u);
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

struct TypedCase
{
    const char* name;
    const char* typed;
    const char* shown;
};

TEST (HostTypedValuesVst3, PlugInReadsLenientFormsAndClamps)
{
    auto plugin = loadLira (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    const TypedCase cases[] = {
        { "Armonías", "50 %", "50 %" },   { "Armonías", "50", "50 %" },          { "Ancho", "130%", "100 %" },
        { "Voz 1 paneo", "L18", "L18" },   { "Voz 1 paneo", "l 18", "L18" },      { "Voz 2 paneo", "c", "C" },
        { "Voz 2 paneo", "R99", "R50" },   { "Voz 1 nivel", "-inf", "-inf" },     { "Voz 1 nivel", "-3,5 DB", "-3.5 dB" },
        { "Voz 1 nivel", "12", "+6.0 dB" }, { "Voz 1 timbre", "1,5", "+1.5" },    { "Voz 1 retardo", "40", "40 ms" },
        { "Deslizamiento", "900 ms", "200 ms" }, { "Modo", "acordes", "Acordes" }, { "Voz 1 intervalo", "+5 quinta", "+5 QUINTA" },
        { "Salida", "SOLO LIRAS", "Solo liras" }, { "Bypass", " on ", "On" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = findByName (*plugin, juce::String::fromUTF8 (c.name));
        ASSERT_NE (parameter, nullptr) << c.name;
        EXPECT_EQ (shownAfterTyping (*parameter, juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.shown))
            << c.name << " typed \"" << c.typed << "\"";
    }

    // Text that is no value of its kind leaves the parameter where it is.
    auto* pan = findByName (*plugin, "Voz 1 paneo");
    typeValue (*pan, "R25");
    EXPECT_EQ (pan->getValueForText ("derecha"), pan->getValue());
    EXPECT_EQ (pan->getCurrentValueAsText(), "R25");
}

TEST (HostTypedValuesLv2, HostReadsTypedRealValuesAndClamps)
{
    auto plugin = loadLira (Format::lv2);
    ASSERT_NE (plugin, nullptr);
    const TypedCase cases[] = {
        { "Armonías", "0.5", "0.5" },     { "Armonías", "3", "1" },         { "Voz 1 paneo", "-0.36", "-0.36" },
        { "Voz 1 nivel", "-12", "-12" },  { "Voz 1 nivel", "-100", "-48" }, { "Voz 1 retardo", "40", "40" },
        { "Deslizamiento", "900", "200" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = findByName (*plugin, juce::String::fromUTF8 (c.name));
        ASSERT_NE (parameter, nullptr) << c.name;
        EXPECT_NEAR (shownAfterTyping (*parameter, c.typed).getFloatValue(), juce::String (c.shown).getFloatValue(), 1.0e-5f)
            << c.name << " typed \"" << c.typed << "\"";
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
