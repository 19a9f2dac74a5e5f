// What a host sees of LIRA's parameters, latency, bypass and MIDI input, in both formats.
#include "HostFixture.h"

#include "engine/Latency.h"

#include <array>

namespace lira::hosttest
{
namespace
{
    struct ExpectedParameter
    {
        juce::String name;
        juce::String defaultText; // the plug-in's own text (VST3 asks the plug-in for it)
        float defaultValue;       // real value (LV2 hosts see real values, not texts)
        bool discrete;
    };

    std::vector<ExpectedParameter> expectedParameters()
    {
        const auto u = [] (const char* s) { return juce::String::fromUTF8 (s); };
        std::vector<ExpectedParameter> list {
            { "Modo", "Escala", 0.0f, true },
            { "Tonalidad", "A", 9.0f, true },
            { "Escala", "Menor natural", 1.0f, true },
            { "Acorde nota", "A", 9.0f, true },
            { "Acorde tipo", "Menor", 1.0f, true },
        };
        const std::array<const char*, 4> on { "On", "On", "Off", "Off" };
        const std::array<const char*, 4> step { "+3 TERCERA", "+5 QUINTA", "-8 OCTAVA", "-6 SEXTA" };
        const std::array<float, 4> stepIndex { 5, 6, 0, 1 };
        const std::array<float, 4> level { -3, -5, -6, -8 };
        const std::array<float, 4> pan { -0.35f, 0.35f, 0.0f, 0.2f };
        const std::array<const char*, 4> panText { "L18", "R18", "C", "R10" };
        const std::array<float, 4> delay { 6, 11, 4, 9 };
        for (int v = 0; v < 4; ++v)
        {
            const auto voz = "Voz " + juce::String (v + 1) + " ";
            list.push_back ({ voz + "encendida", on[(size_t) v], v < 2 ? 1.0f : 0.0f, true });
            list.push_back ({ voz + "intervalo", step[(size_t) v], stepIndex[(size_t) v], true });
            list.push_back ({ voz + "nivel", juce::String (level[(size_t) v], 1) + " dB", level[(size_t) v], false });
            list.push_back ({ voz + "paneo", panText[(size_t) v], pan[(size_t) v], false });
            list.push_back ({ voz + "timbre", "0.0", 0.0f, false });
            list.push_back ({ voz + "humano", "30 %", 0.3f, false });
            list.push_back ({ voz + "retardo", juce::String ((int) delay[(size_t) v]) + " ms", delay[(size_t) v], false });
            list.push_back ({ voz + "solo", "Off", 0.0f, true });
            list.push_back ({ voz + "mute", "Off", 0.0f, true });
        }
        list.push_back ({ u ("Armonías"), "70 %", 0.7f, false });
        list.push_back ({ "Ancho", "70 %", 0.7f, false });
        list.push_back ({ "Doble", "0 %", 0.0f, false });
        list.push_back ({ "Aire", "20 %", 0.2f, false });
        list.push_back ({ "Deslizamiento", "30 ms", 30.0f, false });
        list.push_back ({ "Salida", "Voz + liras", 0.0f, true });
        list.push_back ({ "Bypass", "Off", 0.0f, true });
        list.push_back ({ "Seguir acordes", "Off", 0.0f, true });
        return list;
    }
} // namespace

class HostParameters : public EachFormat
{
};

TEST_P (HostParameters, HostSeesAllParametersWithNamesAndDefaults)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto expected = expectedParameters();

    // The plug-in's own parameters come first. The VST3 wrapper adds hidden parameters after them
    // that carry MIDI controllers (VST3 has no controller events; all-notes-off arrives that way),
    // and the LV2 host adds the "enabled" port as its bypass control.
    const auto& all = plugin->getParameters();
    if (GetParam() == Format::vst3)
    {
        ASSERT_GE (all.size(), (int) expected.size());
        for (int i = (int) expected.size(); i < all.size(); ++i)
            EXPECT_TRUE (all[i]->getName (1024).startsWith ("MIDI CC ")) << all[i]->getName (1024);
    }
    else
    {
        ASSERT_EQ (all.size(), (int) expected.size() + 1);
        // The host names its "enabled" control "Bypass" too.
        ASSERT_NE (plugin->getBypassParameter(), nullptr);
        EXPECT_EQ (plugin->getBypassParameter()->getName (1024), "Bypass");
        EXPECT_EQ (std::count_if (all.begin(), all.end(), [] (auto* p) { return p->getName (1024) == "Bypass"; }), 2);
    }
    std::vector<juce::AudioProcessorParameter*> seen (all.begin(), all.begin() + (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& want = expected[i];
        SCOPED_TRACE (want.name.toStdString());
        // VST3 keeps the plug-in's order; the LV2 host lists them in its own order, so find by name.
        auto* found = GetParam() == Format::vst3 ? seen[i] : findByName (*plugin, want.name);
        ASSERT_NE (found, nullptr);
        auto& parameter = *found;
        EXPECT_EQ (parameter.getName (1024), want.name);
        EXPECT_EQ (parameter.isDiscrete(), want.discrete);
        const float normalisedDefault = parameter.getDefaultValue();
        EXPECT_FLOAT_EQ (parameter.getValue(), normalisedDefault);

        if (GetParam() == Format::vst3)
            EXPECT_EQ (parameter.getText (normalisedDefault, 1024), want.defaultText);
        else if (want.discrete)
            EXPECT_EQ (undoLatin1Reading (parameter.getText (normalisedDefault, 1024)), want.defaultText);
        // An LV2 host shows a continuous parameter as its plain number.
        if (GetParam() == Format::lv2 && ! want.discrete)
            EXPECT_NEAR (parameter.getText (normalisedDefault, 1024).getFloatValue(), want.defaultValue, 1.0e-4f);
    }
}

TEST_P (HostParameters, ChoiceItemsReadBackAsTheirOwnTexts)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto u = [] (const char* s) { return juce::String::fromUTF8 (s); };
    const std::vector<std::pair<juce::String, juce::StringArray>> choices {
        { "Modo", { "Escala", "MIDI", "Acordes" } },
        { "Tonalidad", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
        { "Escala", { "Mayor", "Menor natural", u ("Menor armónica"), u ("Menor melódica"), u ("Dórico"), "Frigio", "Lidio", "Mixolidio" } },
        { "Acorde tipo", { "Mayor", "Menor", u ("Séptima"), "Mayor 7", "Menor 7", "Sus4", "Sus2", "Disminuido" } },
        { "Voz 3 intervalo", { "-8 OCTAVA", "-6 SEXTA", "-5 QUINTA", "-3 TERCERA", u ("0 UNÍSONO"), "+3 TERCERA", "+5 QUINTA", "+6 SEXTA", "+8 OCTAVA" } },
        { "Salida", { "Voz + liras", "Solo liras" } },
    };
    for (const auto& [name, items] : choices)
    {
        SCOPED_TRACE (name.toStdString());
        auto* parameter = findByName (*plugin, name);
        ASSERT_NE (parameter, nullptr);
        ASSERT_EQ (parameter->getNumSteps(), items.size());
        for (int i = 0; i < items.size(); ++i)
        {
            setRealValue (*parameter, (float) i);
            const auto text = parameter->getCurrentValueAsText();
            EXPECT_EQ (GetParam() == Format::lv2 ? undoLatin1Reading (text) : text, items[i]) << "item " << i;
        }
    }
}

TEST_P (HostParameters, LatencyIsReportedBeforeAndAfterEveryPrepare)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    // A VST3 host may ask the plug-in before preparing it (an LV2 plug-in reports through its
    // latency port, which exists only while it runs).
    if (GetParam() == Format::vst3)
        EXPECT_EQ (vst3ProcessorLatency (*plugin), latencySamplesAt (48000.0)) << "before the first prepare";

    for (const double rate : { 48000.0, 44100.0, 96000.0, 48000.0 })
    {
        const int latency = latencySamplesAt (rate);
        plugin->setPlayConfigDetails (2, 2, rate, 256);
        plugin->prepareToPlay (rate, 256);
        // LV2 reports through its latency port, which a host reads after a run.
        render (*plugin, std::vector<float> (256, 0.0f), 256);
        pumpMessages (20);
        EXPECT_EQ (plugin->getLatencySamples(), latency) << "at " << rate << " Hz";
        plugin->releaseResources();
    }
}

TEST_P (HostParameters, BypassParameterAndMidiInputAreOffered)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    if (GetParam() == Format::vst3)
        EXPECT_EQ (plugin->getBypassParameter()->getName (1024), "Bypass");
    EXPECT_TRUE (plugin->getBypassParameter()->isBoolean() || plugin->getBypassParameter()->getNumSteps() == 2);
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostParameters, ::testing::Values (Format::vst3, Format::lv2), formatTestName);
} // namespace lira::hosttest
