/*
 * Builds a LiraProcessor and checks the parameter set a host sees. It covers the id, Spanish name,
 * position, version hint, default value and default text of all 49 parameters. It also checks the
 * ranges, skew and choice lists of several parameters. Finally it checks how setParameterValue
 * snaps, clamps and rejects values, and that it wraps each accepted change in one gesture.
 */
#include "engine/LiraProcessor.h"

#include <gtest/gtest.h>

using namespace lira;

namespace
{
// One row per parameter, in the order the host receives them.
struct ParameterRow
{
    const char* id;
    const char* name;
    float defaultValue;
    const char* defaultText;
};

// The order hosts see, with every default as a real value and the text a host shows for it.
const ParameterRow expectedLayout[] = {
    { "mode", "Modo", 0, "Escala" },
    { "root", "Tonalidad", 9, "A" },
    { "scale", "Escala", 1, "Menor natural" },
    { "chRoot", "Acorde nota", 9, "A" },
    { "chType", "Acorde tipo", 1, "Menor" },
    { "v0_on", "Voz 1 encendida", 1, "On" },
    { "v0_step", "Voz 1 intervalo", 5, "+3 TERCERA" },
    { "v0_lvl", "Voz 1 nivel", -3, "-3.0 dB" },
    // The host's normalised round trip turns -0.35 into -0.34999996; it still reads as -0.35.
    { "v0_pan", "Voz 1 paneo", -0.35f, "L18" },
    { "v0_tim", "Voz 1 timbre", 0, "0.0" },
    { "v0_hum", "Voz 1 humano", 0.3f, "30 %" },
    { "v0_del", "Voz 1 retardo", 6, "6 ms" },
    { "v0_solo", "Voz 1 solo", 0, "Off" },
    { "v0_mute", "Voz 1 mute", 0, "Off" },
    { "v1_on", "Voz 2 encendida", 1, "On" },
    { "v1_step", "Voz 2 intervalo", 6, "+5 QUINTA" },
    { "v1_lvl", "Voz 2 nivel", -5, "-5.0 dB" },
    { "v1_pan", "Voz 2 paneo", 0.35f, "R18" },
    { "v1_tim", "Voz 2 timbre", 0, "0.0" },
    { "v1_hum", "Voz 2 humano", 0.3f, "30 %" },
    { "v1_del", "Voz 2 retardo", 11, "11 ms" },
    { "v1_solo", "Voz 2 solo", 0, "Off" },
    { "v1_mute", "Voz 2 mute", 0, "Off" },
    { "v2_on", "Voz 3 encendida", 0, "Off" },
    { "v2_step", "Voz 3 intervalo", 0, "-8 OCTAVA" },
    { "v2_lvl", "Voz 3 nivel", -6, "-6.0 dB" },
    { "v2_pan", "Voz 3 paneo", 0, "C" },
    { "v2_tim", "Voz 3 timbre", 0, "0.0" },
    { "v2_hum", "Voz 3 humano", 0.3f, "30 %" },
    { "v2_del", "Voz 3 retardo", 4, "4 ms" },
    { "v2_solo", "Voz 3 solo", 0, "Off" },
    { "v2_mute", "Voz 3 mute", 0, "Off" },
    { "v3_on", "Voz 4 encendida", 0, "Off" },
    { "v3_step", "Voz 4 intervalo", 1, "-6 SEXTA" },
    { "v3_lvl", "Voz 4 nivel", -8, "-8.0 dB" },
    { "v3_pan", "Voz 4 paneo", 0.2f, "R10" },
    { "v3_tim", "Voz 4 timbre", 0, "0.0" },
    { "v3_hum", "Voz 4 humano", 0.3f, "30 %" },
    { "v3_del", "Voz 4 retardo", 9, "9 ms" },
    { "v3_solo", "Voz 4 solo", 0, "Off" },
    { "v3_mute", "Voz 4 mute", 0, "Off" },
    { "harm", "Armonías", 0.7f, "70 %" },
    { "width", "Ancho", 0.7f, "70 %" },
    { "dbl", "Doble", 0, "0 %" },
    { "air", "Aire", 0.2f, "20 %" },
    { "glide", "Deslizamiento", 30, "30 ms" },
    { "outmode", "Salida", 0, "Voz + liras" },
    { "bypass", "Bypass", 0, "Off" },
    // Added later, after all the others, so every older index keeps its parameter.
    { "chFollow", "Seguir acordes", 0, "Off" },
};

// The size is asserted first, so the loop below can never index past the table, and a parameter in
// the wrong place fails with its position.
TEST (ParameterSet, HostSeesTheFortyNineParametersInOrderWithTheirDefaults)
{
    LiraProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), (int) std::size (expectedLayout));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = expectedLayout[i];
        // getParameters yields base-class pointers; the cast to RangedAudioParameter is what gives
        // access to the id, and a null result fails with that row's id.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr) << row.id;
        EXPECT_EQ (p->getParameterID(), juce::String (row.id)) << "position " << i + 1;
        // Asking for up to 100 characters is enough that no name comes back shortened.
        EXPECT_EQ (p->getName (100), juce::String::fromUTF8 (row.name)) << row.id;
        EXPECT_EQ (p->getVersionHint(), 1) << row.id;
        // Raw values are in the parameter's own units (dB, ms, choice index), compared within 1e-6
        // because some pass through the normalised form, as with -0.35 above.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue, 1e-6) << row.id;
        EXPECT_EQ (p->getCurrentValueAsText(), juce::String::fromUTF8 (row.defaultText)) << row.id;
        // The unit is already part of the value text (for example "-3.0 dB" or "6 ms"), so the
        // separate label must stay empty.
        EXPECT_TRUE (p->getLabel().isEmpty()) << row.id;
    }
}

TEST (ParameterSet, RangesAndSkewMatchTheirUnits)
{
    LiraProcessor processor;
    const auto range = [&] (const char* id) { return processor.parameters.getParameter (id)->getNormalisableRange(); };

    // Equal steps in dB do not map to equal steps in 0..1: the top 6 dB take 0.197 of the travel,
    // while the 18 dB below take 0.407.
    EXPECT_NEAR (range ("v0_lvl").convertTo0to1 (0.0f), 0.772f, 0.001f);
    EXPECT_NEAR (range ("v0_lvl").convertTo0to1 (-6.0f), 0.575f, 0.001f);
    EXPECT_NEAR (range ("v0_lvl").convertTo0to1 (-24.0f), 0.168f, 0.001f);
    EXPECT_EQ (range ("v0_lvl").interval, 0.01f);
    EXPECT_EQ (range ("glide").end, 200.0f);
    EXPECT_EQ (range ("glide").interval, 0.1f);
    EXPECT_EQ (range ("v2_del").end, 60.0f);
    EXPECT_EQ (range ("v1_tim").start, -6.0f);
    EXPECT_EQ (range ("v3_pan").interval, 0.001f);

    auto* steps = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("v0_step"));
    ASSERT_NE (steps, nullptr);
    // Nine choices from an octave down to an octave up, with unison as index 4; it is added on its
    // own because its accented text goes through fromUTF8.
    juce::StringArray intervals { "-8 OCTAVA", "-6 SEXTA", "-5 QUINTA", "-3 TERCERA" };
    intervals.add (juce::String::fromUTF8 ("0 UNÍSONO"));
    intervals.addArray (juce::StringArray { "+3 TERCERA", "+5 QUINTA", "+6 SEXTA", "+8 OCTAVA" });
    EXPECT_EQ (steps->choices, intervals);
    auto* scale = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("scale"));
    EXPECT_EQ (scale->choices[2], juce::String::fromUTF8 ("Menor armónica"));
    EXPECT_EQ (scale->choices[7], "Mixolidio");
    auto* chord = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("chType"));
    EXPECT_EQ (chord->choices[2], juce::String::fromUTF8 ("Séptima"));
    EXPECT_EQ (chord->choices[7], "Disminuido");
}

// Counts listener calls so a test can check that each accepted setParameterValue produces one
// begin and one end.
struct GestureCounter : juce::AudioProcessorListener
{
    int changes = 0, begins = 0, ends = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    // Must be overridden but plays no part in the counts.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
};

TEST (ParameterSet, SetParameterValueSnapsClampsAndWrapsEachChangeInAGesture)
{
    LiraProcessor processor;
    GestureCounter counter;
    processor.addListener (&counter);
    const auto value = [&] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };

    // Choice parameters take the index: 7 selects "+6 SEXTA".
    processor.setParameterValue ("v0_step", 7.0f);
    EXPECT_EQ (value ("v0_step"), 7.0f);
    EXPECT_EQ (processor.parameters.getParameter ("v0_step")->getCurrentValueAsText(), "+6 SEXTA");
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);

    // Out-of-range values clamp to the range ends (glide 500 → 200, v1_lvl -100 → -48), and v1_pan
    // 0.12345 snaps to its 0.001 interval as 0.123.
    processor.setParameterValue ("glide", 500.0f);
    EXPECT_EQ (value ("glide"), 200.0f);
    processor.setParameterValue ("v1_lvl", -100.0f);
    EXPECT_EQ (value ("v1_lvl"), -48.0f);
    processor.setParameterValue ("v1_pan", 0.12345f);
    EXPECT_NEAR (value ("v1_pan"), 0.123f, 1e-6);
    processor.setParameterValue ("bypass", 1.0f);
    EXPECT_EQ (value ("bypass"), 1.0f);

    // An unknown id, a fifth voice that does not exist and a NaN value must each be ignored
    // without any gesture or change, and glide keeps its 200.
    const int beginsBefore = counter.begins, changesBefore = counter.changes;
    processor.setParameterValue ("nope", 1.0f);
    processor.setParameterValue ("v4_on", 1.0f);
    processor.setParameterValue ("glide", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (counter.begins, beginsBefore);
    EXPECT_EQ (counter.changes, changesBefore);
    EXPECT_EQ (value ("glide"), 200.0f);

    // counter is destroyed before processor, so it is removed here to keep the processor from
    // holding a pointer to it.
    processor.removeListener (&counter);
}
} // namespace
