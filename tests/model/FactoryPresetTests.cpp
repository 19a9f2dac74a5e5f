#include "support/ParameterValues.h"

#include "model/ParameterIds.h"
#include "model/PresetManager.h"

#include <gtest/gtest.h>

#include <climits>

using namespace lira;
using namespace lira::test;

namespace
{
struct VoiceRow
{
    int on, step;
    float level, pan, timbre, humano, delay;
};

struct PresetRow
{
    const char* name;
    int mode, chordRoot, chordType;
    float harm, width, dbl, air;
    VoiceRow voices[4];
};

// The published preset sheet, row by row.
const PresetRow presetSheet[] = {
    { "Lira básico", 0, 0, 0, 0.7f, 0.7f, 0.0f, 0.2f,
      { { 1, 5, -3, -0.35f, 0, 0.3f, 6 }, { 1, 6, -5, 0.35f, 0, 0.3f, 11 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Lira gospel", 0, 0, 0, 0.75f, 0.85f, 0.2f, 0.35f,
      { { 1, 5, -2, -0.45f, 0, 0.4f, 8 }, { 1, 6, -4, 0.45f, 0, 0.4f, 14 },
        { 1, 0, -6, 0, -1, 0.3f, 4 }, { 1, 8, -10, 0.1f, 1, 0.4f, 18 } } },
    { "Terceras arriba", 0, 0, 0, 0.65f, 0.8f, 0.0f, 0.25f,
      { { 1, 5, -3, -0.3f, 0, 0.3f, 7 }, { 1, 5, -5, 0.3f, 0.5f, 0.45f, 15 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Terceras abajo", 0, 0, 0, 0.65f, 0.8f, 0.0f, 0.1f,
      { { 1, 3, -3, -0.3f, -0.5f, 0.3f, 7 }, { 1, 3, -6, 0.3f, -1, 0.45f, 15 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Octavas", 0, 0, 0, 0.65f, 0.6f, 0.1f, 0.2f,
      { { 1, 8, -8, -0.25f, 0, 0.2f, 5 }, { 1, 0, -6, 0.25f, -1.5f, 0.2f, 5 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Quinta poderosa", 0, 0, 0, 0.7f, 0.8f, 0.15f, 0.2f,
      { { 1, 2, -5, -0.4f, -1, 0.25f, 6 }, { 1, 6, -6, 0.4f, 0, 0.25f, 10 },
        { 1, 0, -9, 0, -2, 0.2f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Voz celestial", 0, 0, 0, 0.7f, 1.0f, 0.3f, 0.75f,
      { { 1, 5, -5, -0.6f, 1, 0.5f, 18 }, { 1, 6, -6, 0.6f, 1, 0.5f, 26 },
        { 1, 8, -12, -0.2f, 2, 0.5f, 32 }, { 1, 7, -12, 0.2f, 1, 0.5f, 22 } } },
    { "Lira grave", 0, 0, 0, 0.7f, 0.75f, 0.1f, 0.0f,
      { { 1, 3, -4, -0.35f, -2, 0.3f, 6 }, { 1, 0, -6, 0.35f, -2.5f, 0.3f, 9 },
        { 1, 1, -8, 0, -2, 0.3f, 12 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Trap armonías", 0, 0, 0, 0.65f, 0.9f, 0.35f, 0.3f,
      { { 1, 5, -6, -0.5f, 0, 0.15f, 0 }, { 1, 0, -9, 0.5f, -3, 0.1f, 0 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Doblaje ancho", 0, 0, 0, 0.7f, 1.0f, 0.8f, 0.2f,
      { { 0, 5, -3, -0.35f, 0, 0.3f, 6 }, { 0, 6, -5, 0.35f, 0, 0.3f, 11 },
        { 0, 0, -6, 0, 0, 0.25f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Acordes pop", 2, 9, 1, 0.7f, 0.8f, 0.1f, 0.25f,
      { { 1, 5, -3, -0.4f, 0, 0.3f, 6 }, { 1, 6, -5, 0.4f, 0, 0.3f, 11 },
        { 1, 3, -7, 0, 0, 0.3f, 4 }, { 0, 1, -8, 0.2f, 0, 0.3f, 9 } } },
    { "Teclado MIDI", 1, 0, 0, 0.75f, 0.9f, 0.0f, 0.2f,
      { { 1, 5, -3, -0.5f, 0, 0.2f, 4 }, { 1, 6, -4, -0.15f, 0, 0.2f, 8 },
        { 1, 0, -5, 0.15f, 0, 0.2f, 6 }, { 1, 1, -6, 0.5f, 0, 0.2f, 10 } } },
};

/** The 35 pairs a row stands for, in the order presets carry them. */
std::vector<PresetValue> pairsOf (const PresetRow& row)
{
    std::vector<PresetValue> pairs { { "mode", (float) row.mode } };
    for (int i = 0; i < 4; ++i)
    {
        const auto& v = row.voices[i];
        for (const auto& [suffix, value] : { std::pair { "on", (float) v.on }, { "step", (float) v.step }, { "lvl", v.level },
                                             { "pan", v.pan }, { "tim", v.timbre }, { "hum", v.humano }, { "del", v.delay } })
            pairs.push_back ({ "v" + juce::String (i) + "_" + suffix, value });
    }
    for (const auto& pair : std::vector<PresetValue> { { "harm", row.harm }, { "width", row.width }, { "dbl", row.dbl },
                                                      { "air", row.air }, { "chRoot", (float) row.chordRoot },
                                                      { "chType", (float) row.chordType } })
        pairs.push_back (pair);
    return pairs;
}

const juce::StringArray untouchable { "bypass", "root", "scale", "outmode" };

class FactoryPresetSheet : public ::testing::TestWithParam<int>
{
};

TEST_P (FactoryPresetSheet, CarriesTheSheetAndSetsEveryOtherParameterToItsDefault)
{
    const auto& row = presetSheet[GetParam()];
    const auto expected = pairsOf (row);

    LiraProcessor processor;
    auto& presets = *processor.presetManager;
    ASSERT_EQ (presets.getNumFactoryPresets(), 12);

    const auto& preset = presets.getFactoryPresets()[(size_t) GetParam()];
    EXPECT_EQ (preset.name, utf8 (row.name));
    ASSERT_EQ (preset.values.size(), 35u);
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ (preset.values[k].id, expected[k].id) << "pair " << k;
        EXPECT_EQ (preset.values[k].value, expected[k].value) << expected[k].id;
    }

    // A previous sound with the key, output and bypass set, and glide, solo and mute moved.
    setEveryParameterAwayFromDefault (processor);
    processor.setParameterValue ("glide", 120.0f);
    processor.setParameterValue ("v1_solo", 1.0f);
    processor.setParameterValue ("v2_mute", 1.0f);
    const auto before = parameterValues (processor);

    presets.applyFactoryPreset (GetParam());

    EXPECT_EQ (presets.getCurrentPresetName(), utf8 (row.name));
    for (auto* parameter : rangedParameters (processor))
    {
        const auto& id = parameter->paramID;
        const auto pair = std::find_if (expected.begin(), expected.end(), [&] (auto& p) { return p.id == id; });
        const auto actual = valueOf (processor, id);

        if (untouchable.contains (id))
            EXPECT_EQ (actual, before.at (id)) << id;
        else if (pair != expected.end())
            EXPECT_NEAR (actual, pair->value, 1.0e-4f) << id;
        else
            EXPECT_NEAR (actual, defaultOf (*parameter), 1.0e-4f) << id;
    }
    EXPECT_NEAR (valueOf (processor, "glide"), 30.0f, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (AllTwelve, FactoryPresetSheet, ::testing::Range (0, 12));

TEST (FactoryPresets, IndicesOutsideTheListChangeNothing)
{
    LiraProcessor processor;
    setEveryParameterAwayFromDefault (processor);
    processor.presetManager->setCurrentPresetName ("Mi voz");
    const auto before = parameterValues (processor);

    for (int index : { -1, 12, INT_MIN, INT_MAX })
        processor.presetManager->applyFactoryPreset (index);

    EXPECT_EQ (parameterValues (processor), before);
    EXPECT_EQ (processor.presetManager->getCurrentPresetName(), "Mi voz");
}

TEST (FactoryPresets, AFreshProcessorNamesLiraBasicoWithoutApplyingIt)
{
    LiraProcessor processor;
    EXPECT_EQ (processor.presetManager->getCurrentPresetName(), utf8 ("Lira básico"));
    EXPECT_EQ (valueOf (processor, "chRoot"), 9.0f);
    EXPECT_EQ (valueOf (processor, "chType"), 1.0f);
    EXPECT_NEAR (valueOf (processor, "v2_hum"), 0.3f, 1.0e-6f);

    processor.presetManager->applyFactoryPreset (0);
    EXPECT_EQ (valueOf (processor, "chRoot"), 0.0f);
    EXPECT_EQ (valueOf (processor, "chType"), 0.0f);
    EXPECT_NEAR (valueOf (processor, "v2_hum"), 0.25f, 1.0e-6f);
}
} // namespace
