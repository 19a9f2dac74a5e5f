/*
 * Checks the factory presets the preset manager supplies and what applying one does to the
 * processor. Every preset must have its own non-empty name and set the same ids, in the same
 * order, once each, within each parameter's range, and never an untouchable id. Applying a preset
 * by index sets its listed values, returns every other ranged parameter to its default, keeps the
 * untouchable ones and makes its name current. An index outside the list changes neither values
 * nor name, and a fresh processor bears the name "Lira básico" while holding values that applying
 * index 0 changes.
 */
#include "support/ParameterValues.h"

#include "model/ParameterIds.h"
#include "model/PresetManager.h"

#include <gtest/gtest.h>

#include <climits>

using namespace lira;
using namespace lira::test;

namespace
{
// Ids no preset may list, and whose values applying a preset must leave exactly as they were
// before.
const juce::StringArray untouchable { "bypass", "root", "scale", "outmode", "chFollow" };

// Ids in the preset's own order; the first preset's list is the reference every other preset is
// compared against.
juce::StringArray idsOf (const FactoryPreset& preset)
{
    juce::StringArray ids;
    for (const auto& pair : preset.values)
        ids.add (pair.id);
    return ids;
}

TEST (FactoryPresets, EachHasItsOwnNameAndSetsTheSameParametersOnceWithinTheirRanges)
{
    LiraProcessor processor;
    const auto& presets = processor.presetManager->getFactoryPresets();
    ASSERT_FALSE (presets.empty());
    juce::StringArray names;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        EXPECT_TRUE (preset.name.isNotEmpty());
        EXPECT_FALSE (names.contains (preset.name));
        names.add (preset.name);

        juce::StringArray ids;
        for (const auto& [id, value] : preset.values)
        {
            const auto* parameter = processor.parameters.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            EXPECT_FALSE (untouchable.contains (id)) << id;
            EXPECT_FALSE (ids.contains (id)) << id;
            // The bounds come from the normalisable range, so preset values are plain parameter
            // units, not 0..1.
            EXPECT_TRUE (value >= parameter->getNormalisableRange().start && value <= parameter->getNormalisableRange().end) << id;
            ids.add (id);
        }
        // StringArray equality compares in order, so the same ids in another order also fail.
        EXPECT_EQ (ids, idsOf (presets.front())) << "every preset sets the same parameters in the same order";
    }
}

// The parameter is a preset index; the instantiation takes its count from a fresh
// makeFactoryPresets() list, which must match the manager's list.
class FactoryPresetSheet : public ::testing::TestWithParam<size_t>
{
};

TEST_P (FactoryPresetSheet, SetsItsValuesAndEveryOtherParameterToItsDefault)
{
    LiraProcessor processor;
    auto& presets = *processor.presetManager;
    const auto preset = presets.getFactoryPresets()[GetParam()];

    // A previous sound with the key, output and bypass set, and glide, solo and mute moved.
    setEveryParameterAwayFromDefault (processor);
    // Glide gets an explicit non-default value, and the final check expects its default
    // afterwards, so a preset that listed glide with any other value would fail.
    processor.setParameterValue ("glide", 120.0f);
    processor.setParameterValue ("v1_solo", 1.0f);
    processor.setParameterValue ("v2_mute", 1.0f);
    // Taken after every move, so untouchable ids are compared against the moved values, not their
    // defaults.
    const auto before = parameterValues (processor);

    presets.applyFactoryPreset ((int) GetParam());

    EXPECT_EQ (presets.getCurrentPresetName(), preset.name);
    for (auto* parameter : rangedParameters (processor))
    {
        const auto& id = parameter->paramID;
        const auto pair = std::find_if (preset.values.begin(), preset.values.end(), [&] (auto& p) { return p.id == id; });
        const auto actual = valueOf (processor, id);

        // Untouchable is checked first, so an id in both lists counts as untouchable.
        if (untouchable.contains (id))
            EXPECT_EQ (actual, before.at (id)) << id;
        else if (pair != preset.values.end())
            EXPECT_NEAR (actual, pair->value, 1.0e-4f) << id;
        else
            EXPECT_NEAR (actual, defaultOf (*parameter), 1.0e-4f) << id;
    }
    EXPECT_NEAR (valueOf (processor, "glide"), defaultOf (*processor.parameters.getParameter ("glide")), 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (EveryIndex, FactoryPresetSheet, ::testing::Range<size_t> (0, makeFactoryPresets().size()));

TEST (FactoryPresets, IndicesOutsideTheListChangeNothing)
{
    LiraProcessor processor;
    setEveryParameterAwayFromDefault (processor);
    processor.presetManager->setCurrentPresetName ("Mi voz");
    const auto before = parameterValues (processor);

    // -1 and the count are the first indices just past either end; INT_MIN and INT_MAX are the
    // extreme ints.
    for (int index : { -1, processor.presetManager->getNumFactoryPresets(), INT_MIN, INT_MAX })
        processor.presetManager->applyFactoryPreset (index);

    EXPECT_EQ (parameterValues (processor), before);
    EXPECT_EQ (processor.presetManager->getCurrentPresetName(), "Mi voz");
}

TEST (FactoryPresets, AFreshProcessorNamesLiraBasicoWithoutApplyingIt)
{
    LiraProcessor processor;
    EXPECT_EQ (processor.presetManager->getCurrentPresetName(), utf8 ("Lira básico"));
    // These values differ from what index 0 gives, so naming the preset did not apply it.
    EXPECT_EQ (valueOf (processor, "chRoot"), 9.0f);
    EXPECT_EQ (valueOf (processor, "chType"), 1.0f);
    EXPECT_NEAR (valueOf (processor, "v2_hum"), 0.3f, 1.0e-6f);

    processor.presetManager->applyFactoryPreset (0);
    EXPECT_EQ (valueOf (processor, "chRoot"), 0.0f);
    EXPECT_EQ (valueOf (processor, "chType"), 0.0f);
    EXPECT_NEAR (valueOf (processor, "v2_hum"), 0.25f, 1.0e-6f);
}
} // namespace
