// State through the host's save/restore calls, and the editor opened and closed by a host.
#include "HostFixture.h"

#include <cstdlib>

namespace lira::hosttest
{
namespace
{
    // One parameter change made before saving: realValue goes through setRealValue, and shown,
    // when set, is the text typed instead for a continuous parameter on VST3.
    struct Change
    {
        const char* name;
        float realValue;
        const char* shown; // how a VST3 host, which has no real values, types a continuous one
    };

    // Each value is chosen away from its parameter's default, because the restore test later
    // expects none of them to still hold it.
    const std::vector<Change> changes {
        { "Modo", 2.0f, nullptr }, { "Tonalidad", 4.0f, nullptr }, { "Voz 3 encendida", 1.0f, nullptr },
        { "Voz 2 intervalo", 8.0f, nullptr }, { "Voz 1 nivel", -12.0f, "-12 dB" }, { "Voz 4 retardo", 40.0f, "40 ms" },
        { "Ancho", 0.3f, "30 %" }, { "Salida", 1.0f, nullptr },
    };

    /** Runs a few blocks: an LV2 plug-in exchanges parameter values with its host while it runs. */
    void runAWhile (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Four silent blocks of 256 samples, with messages pumped after each so that host-side
        // updates arrive.
        for (int i = 0; i < 4; ++i)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
            pumpMessages (20);
        }
    }

    // Keys are names, so parameters sharing a name, such as the LV2 host's two "Bypass" entries,
    // collapse into one entry and the later one wins.
    std::map<juce::String, float> valuesByName (juce::AudioPluginInstance& plugin)
    {
        std::map<juce::String, float> values;
        for (auto* parameter : plugin.getParameters())
            values[parameter->getName (1024)] = parameter->getValue();
        return values;
    }
} // namespace

class HostState : public EachFormat
{
};

TEST_P (HostState, StateSurvivesSaveAndRestoreIntoANewInstance)
{
    juce::MemoryBlock saved;
    std::map<juce::String, float> before;
    {
        auto plugin = loadLira (GetParam());
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 256);
        for (const auto& change : changes)
        {
            auto* parameter = findByName (*plugin, change.name);
            ASSERT_NE (parameter, nullptr) << change.name;
            // A bare typed number would be read in the displayed unit on VST3, so continuous
            // values get their text there.
            if (GetParam() == Format::vst3 && change.shown != nullptr)
                typeValue (*parameter, change.shown);
            else
                setRealValue (*parameter, change.realValue);
        }
        // Values are read only after a run, so changes that travel through processing are in both
        // the snapshot and the saved state.
        runAWhile (*plugin);
        before = valuesByName (*plugin);
        plugin->getStateInformation (saved);
        ASSERT_GT (saved.getSize(), 0u);
    }

    auto restored = loadLira (GetParam());
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (48000.0, 256);
    // The new instance starts from defaults, so any changed value it shows afterwards must come
    // from the saved block.
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    runAWhile (*restored);
    const auto after = valuesByName (*restored);
    // Every parameter, changed or not, must come back within 1e-4 in normalised terms; at() throws
    // if the new instance lacks a name.
    for (const auto& [name, value] : before)
        EXPECT_NEAR (after.at (name), value, 1.0e-4f) << name;
    // Guards against both instances matching only because none of the changes stuck.
    for (const auto& change : changes)
        EXPECT_NE (after.at (change.name), findByName (*restored, change.name)->getDefaultValue()) << change.name << " kept its default";
}

TEST_P (HostState, EditorOpensAndClosesRepeatedly)
{
    // Without DISPLAY no window can be created, so the test is skipped rather than failed.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";

    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    plugin->setPlayConfigDetails (2, 2, 48000.0, 256);
    plugin->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        // Owned here, so reset() below deletes the editor and closes its window each round.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        pumpMessages (300);
        // Audio keeps running while the editor is up.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        buffer.clear();
        plugin->processBlock (buffer, midi);
        pumpMessages (100);
        // Messages are pumped after deletion too, so the editor's queued teardown runs before the
        // next round opens one.
        editor.reset();
        pumpMessages (100);
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostState, ::testing::Values (Format::vst3, Format::lv2), formatTestName);
} // namespace lira::hosttest
