/*
 * Checks the panel's pop-up menus as plain data and the handlers that act on their results, with a
 * real processor and panel built fresh for each test under a temporary home. Each menu is a tree
 * of entries whose numbers encode the choice. The handle*Result methods turn a chosen number back
 * into parameter changes, preset loads or settings, and 0 means the menu was dismissed. Results
 * are handed the context captured when the menu opened, such as the harmony mode or the user file
 * list, rather than reading it again. The last two tests cover results that arrive after the panel
 * has been destroyed.
 */
#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "model/UserSettings.h"
#include "panel/AboutBox.h"
#include "panel/Content.h"
#include "panel/Menus.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace juce
{
// Declared here because the last test pumps the message queue itself; called with true, the loop
// treats a false return as an empty queue and sleeps briefly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
namespace ids = lira::ids;
using lui::MenuEntry;
using Kind = MenuEntry::Kind;

// Expected captions with accented letters or an ellipsis are written as UTF-8 bytes in the source,
// so they go through fromUTF8 to compare as the characters the menus hold.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

/** Every item of a menu and its sub-menus, in order. */
void collectItems (const lui::MenuModel& model, std::vector<MenuEntry>& out)
{
    // Walks depth first, so an item comes before anything nested under it and sub-menu contents
    // appear at their place in the menu; headers and separators are left out but still descended
    // into.
    for (const auto& e : model)
    {
        if (e.kind == Kind::item)
            out.push_back (e);
        collectItems (e.children, out);
    }
}

// Ticked item numbers in menu order; the tests compare whole vectors, so both the order and the
// absence of extra ticks are checked.
std::vector<int> tickedNumbers (const lui::MenuModel& model)
{
    std::vector<MenuEntry> items;
    collectItems (model, items);
    std::vector<int> ticked;
    for (const auto& e : items)
        if (e.ticked)
            ticked.push_back (e.number);
    return ticked;
}

// Members are built in declaration order and destroyed in reverse, so the temporary home exists
// before the processor and panel and outlives them; the save test relies on it when it expects no
// user presets at the start.
struct MenuFixture : public ::testing::Test
{
    lira::test::TemporaryHome home;
    LiraProcessor processor;
    // Held by pointer so a test can destroy the panel while the processor stays alive, which the
    // late-result tests need.
    std::unique_ptr<lui::Content> content = std::make_unique<lui::Content> (processor);

    // Reads the stored value in the parameter's own range, not normalised: a step set to 5 reads
    // back as 5.0.
    float raw (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float value) { processor.setParameterValue (id, value); }
};

TEST_F (MenuFixture, VoiceMenuListsIntervalsHighestFirstWithTheCurrentTicked)
{
    // Step 5 should tick item 6: item numbers run one above the step, so 0 stays free for a
    // dismissed menu.
    set (ids::voice (2, ids::step), 5.0f);
    const auto model = lui::menu::voiceStepMenu (processor.parameters, 2);
    // One header and nine intervals, numbered 9 down to 1 for steps 8 to 0, so the highest
    // interval comes first and the unison, step 4, sits at index 5.
    ASSERT_EQ (model.size(), 10u);
    EXPECT_EQ (model[0].kind, Kind::header);
    EXPECT_EQ (model[0].caption, "VOZ III");
    EXPECT_EQ (model[1].number, 9);
    EXPECT_EQ (model[1].caption, "+8   OCTAVA ARRIBA");
    EXPECT_EQ (model[5].caption, utf8 ("0   UNÍSONO"));
    EXPECT_EQ (model[9].number, 1);
    EXPECT_EQ (model[9].caption, "-8   OCTAVA ABAJO");
    EXPECT_EQ (tickedNumbers (model), std::vector<int> { 6 });
    EXPECT_EQ (lui::menu::voiceStepTarget (3), juce::Rectangle<int> (1402, 165, 160, 100));   // the framework rounds 1402.5 to even
}

TEST_F (MenuFixture, PresetMenuAddsUserFilesOnlyWhenThereAreAny)
{
    auto& presets = *processor.presetManager;
    const int numFactory = presets.getNumFactoryPresets();
    presets.applyFactoryPreset (2);

    auto model = lui::menu::presetMenu (presets, {});
    // One header, the factory presets, then a separator, the save entry and one more item numbered
    // 5001 when there are no user files.
    ASSERT_EQ ((int) model.size(), 1 + numFactory + 3);
    EXPECT_EQ (model[0].caption, utf8 ("DE FÁBRICA"));
    EXPECT_EQ (model[(size_t) numFactory + 1].kind, Kind::separator);   // straight from the last factory preset
    EXPECT_EQ (model.back().number, 5001);
    EXPECT_EQ (model[model.size() - 2].caption, utf8 ("Guardar preset…"));
    // Factory item numbers are the preset index plus one, so preset 2 ticks 3.
    EXPECT_EQ (tickedNumbers (model), std::vector<int> { 3 });

    // A user file named like the current factory preset is ticked in both sections.
    const auto folder = lira::PresetManager::getPresetsFolder();
    const auto name = presets.getFactoryPresets()[2].name;
    // The bare root element is enough for the file to be listed, and the results below show it
    // loads under its file name.
    folder.getChildFile ("a.vexp").replaceWithText ("<VEXPRESET/>");
    folder.getChildFile (name + ".vexp").replaceWithText ("<VEXPRESET/>");
    const auto files = lira::PresetManager::listUserPresets();
    // User items are numbered from 1000 by their position in the captured list; the file named
    // like factory preset 2 is ticked as well, as 1001.
    model = lui::menu::presetMenu (presets, files);
    EXPECT_EQ (model[(size_t) numFactory + 1].caption, "MIS PRESETS");
    EXPECT_EQ (model[(size_t) numFactory + 2].number, 1000);
    EXPECT_EQ (model[(size_t) numFactory + 2].caption, "a");
    EXPECT_EQ (tickedNumbers (model), (std::vector<int> { 3, 1001 }));

    // Results: a factory item applies it and resets the compare slot; a user item loads the file captured.
    processor.compareSlot = 1;
    // Number 1 maps back to factory preset 0, and choosing it also puts the compare slot back to
    // 0.
    content->handlePresetResult (files, 1);
    EXPECT_EQ (presets.getCurrentPresetName(), presets.getFactoryPresets()[0].name);
    EXPECT_EQ (processor.compareSlot, 0);
    processor.compareSlot = 1;
    // 1000 is files[0], the file named a, taken from the list captured when the menu was built.
    content->handlePresetResult (files, 1000);
    EXPECT_EQ (presets.getCurrentPresetName(), "a");
    EXPECT_EQ (processor.compareSlot, 0);
    content->handlePresetResult (files, 1005);             // beyond the captured list: nothing
    // 0, a dismissed menu, changes nothing either, so the current name stays a.
    content->handlePresetResult (files, 0);
    EXPECT_EQ (presets.getCurrentPresetName(), "a");
}

TEST_F (MenuFixture, KeyMenuFollowsTheModeCapturedWhenItOpened)
{
    // Root 0 and scale 2 should tick note item 1 and scale item 102: note items are root plus one,
    // scale items 100 plus the scale.
    set (ids::root, 0.0f);
    set (ids::scale, 2.0f);
    // Scale and MIDI modes build the same menu, both ending with the detection entry numbered 500.
    for (auto mode : { lira::HarmonyMode::scale, lira::HarmonyMode::midi })
    {
        const auto model = lui::menu::keyMenu (processor.parameters, mode);
        ASSERT_EQ (model.size(), 4u);
        EXPECT_EQ (model[0].caption, "Nota");
        EXPECT_EQ (model[0].children[0].caption, "Do  (C)");
        EXPECT_EQ (model[0].children[10].caption, "La#  (A#)");
        EXPECT_EQ (model[1].caption, "Escala");
        EXPECT_EQ (model[1].children[2].caption, utf8 ("Menor armónica"));
        EXPECT_EQ (model[2].kind, Kind::separator);
        EXPECT_EQ (model[3].number, 500);
        EXPECT_EQ (model[3].caption, "Detectar con VEX-KEY (escucha unos segundos)");
        EXPECT_EQ (tickedNumbers (model), (std::vector<int> { 1, 102 }));
    }

    // Chord root 9 and type 4 tick 10 and 104, numbered like notes and scales; the type captions
    // carry the current root, hence Am.
    set (ids::chRoot, 9.0f);
    set (ids::chType, 4.0f);
    const auto chords = lui::menu::keyMenu (processor.parameters, lira::HarmonyMode::chord);
    ASSERT_EQ (chords.size(), 2u);
    EXPECT_EQ (chords[0].caption, "Nota del acorde");
    EXPECT_EQ (chords[0].children[9].caption, "A");
    EXPECT_EQ (chords[1].caption, "Tipo de acorde");
    EXPECT_EQ (chords[1].children[1].caption, "Am   Menor");
    EXPECT_EQ (tickedNumbers (chords), (std::vector<int> { 10, 104 }));

    // The result sets chord root and type for a menu opened in chord mode, whatever the mode is now.
    set (ids::mode, 0.0f);
    // The mode parameter is 0, yet 3 and 101 set chord root 2 and type 1 because the mode passed
    // in is chord; the scale root is left untouched.
    content->handleKeyResult (lira::HarmonyMode::chord, 3);
    content->handleKeyResult (lira::HarmonyMode::chord, 101);
    EXPECT_EQ (raw (ids::chRoot), 2.0f);
    EXPECT_EQ (raw (ids::chType), 1.0f);
    EXPECT_EQ (raw (ids::root), 0.0f);
    // With the scale mode passed in, the same numbering sets root 11 from 12 and scale 7 from 107.
    content->handleKeyResult (lira::HarmonyMode::scale, 12);
    content->handleKeyResult (lira::HarmonyMode::scale, 107);
    EXPECT_EQ (raw (ids::root), 11.0f);
    EXPECT_EQ (raw (ids::scale), 7.0f);

    // 500 starts detection: the detector is listening, and the feed carries both the active flag
    // and a request to reset.
    content->handleKeyResult (lira::HarmonyMode::scale, 500);
    EXPECT_TRUE (processor.getKeyDetection().isListening());
    EXPECT_TRUE (processor.feed.keyDetectActive.load());
    EXPECT_TRUE (processor.feed.keyDetectResetRequest.load());
}

TEST_F (MenuFixture, VoiceResultSwitchesTheVoiceOn)
{
    set (ids::voice (0, ids::on), 0.0f);
    // Choosing 6 sets step 5 and turns the voice on; a 0 below leaves the switch off.
    content->handleVoiceStepResult (0, 6);
    EXPECT_EQ (raw (ids::voice (0, ids::step)), 5.0f);
    EXPECT_EQ (raw (ids::voice (0, ids::on)), 1.0f);

    set (ids::voice (0, ids::on), 0.0f);
    content->handleVoiceStepResult (0, 0);                 // dismissed
    EXPECT_EQ (raw (ids::voice (0, ids::on)), 0.0f);
}

TEST_F (MenuFixture, SettingsMenuGlideTicksScaleAndGpuResults)
{
    // A glide of 30.4 ms still ticks the 30 ms item, 330, while 31 ms ticks nothing; glide items
    // are 300 plus milliseconds, as 360 setting 60 shows below.
    set (ids::glide, 30.4f);
    // The second argument ticks the graphics acceleration item, number 4; with false that tick is
    // gone.
    auto model = lui::menu::settingsMenu (processor.parameters, true);
    ASSERT_EQ (model.size(), 6u);
    EXPECT_EQ (model[0].caption, utf8 ("Tamaño de la ventana"));
    EXPECT_EQ (model[0].children[0].number, 160);
    EXPECT_EQ (model[0].children[0].caption, "60 %");
    EXPECT_EQ (model[0].children[5].number, 215);
    EXPECT_EQ (model[1].caption, "Deslizamiento entre notas");
    EXPECT_EQ (model[1].children[0].caption, "Sin deslizamiento");
    EXPECT_EQ (model[1].children[4].caption, "120 ms");
    EXPECT_EQ (model[2].kind, Kind::separator);
    EXPECT_EQ (model[3].number, 2);
    EXPECT_EQ (model[4].caption, utf8 ("Aceleración gráfica (GPU)"));
    EXPECT_EQ (model[5].caption, "Acerca de LIRA");
    EXPECT_EQ (tickedNumbers (model), (std::vector<int> { 330, 4 }));

    set (ids::glide, 31.0f);
    EXPECT_EQ (tickedNumbers (lui::menu::settingsMenu (processor.parameters, false)), std::vector<int> {});

    std::vector<float> scales;
    content->onScaleChosen = [&] (float s) { scales.push_back (s); };
    // Window size items are 100 plus the percentage, so 160 and 215 reach onScaleChosen as 0.6 and
    // 1.15.
    content->handleSettingsResult (160);
    content->handleSettingsResult (215);
    EXPECT_EQ (scales, (std::vector<float> { 0.6f, 1.15f }));

    content->handleSettingsResult (360);
    EXPECT_EQ (raw (ids::glide), 60.0f);

    // Each result of 4 flips the stored setting, so applying it twice restores the value the test
    // started with.
    const bool before = lira::isGpuEnabled();
    content->handleSettingsResult (4);                     // no editor around the panel: only the file changes
    EXPECT_EQ (lira::isGpuEnabled(), ! before);
    content->handleSettingsResult (4);
    EXPECT_EQ (lira::isGpuEnabled(), before);
}

TEST_F (MenuFixture, SaveResultSavesTheTrimmedNameOnlyOnConfirm)
{
    auto& presets = *processor.presetManager;
    const auto folder = lira::PresetManager::getPresetsFolder();

    // A result of 0 cancels even when a name is given, and a name of only spaces trims to nothing;
    // neither writes a file.
    content->handleSaveResult (0, "Cancelado");
    content->handleSaveResult (1, "   ");
    EXPECT_TRUE (lira::PresetManager::listUserPresets().isEmpty());

    // Spaces at both ends are trimmed before the file name and the current preset name are formed.
    content->handleSaveResult (1, "  Mi voz  ");
    EXPECT_TRUE (folder.getChildFile ("Mi voz.vexp").existsAsFile());
    EXPECT_EQ (presets.getCurrentPresetName(), "Mi voz");
}

TEST (AboutBox, TextNamesProductVersionMakerAndAddress)
{
    // Compared in full, so any change to the name line, the description or the blank line before
    // the website macro shows here.
    EXPECT_EQ (lui::aboutText(), utf8 ("LIRA 1.0.0 · QK Sonido\nArmonizador vocal de 4 voces: escala, MIDI y acordes.\n\n")
                                     + LIRA_WEBSITE);
}

TEST_F (MenuFixture, AResultArrivingAfterThePanelIsGoneDoesNothing)
{
    set (ids::voice (1, ids::on), 0.0f);
    set (ids::voice (1, ids::step), 0.0f);
    // resultForThisPanel wraps a handler so it reaches the panel only while that panel exists;
    // both wrappers are made while it is alive.
    auto deliver = content->resultForThisPanel ([] (lui::Content& c, int n) { c.handleVoiceStepResult (1, n); });
    auto live = content->resultForThisPanel ([] (lui::Content& c, int n) { c.handleVoiceStepResult (0, n); });
    live (3);                                              // while the panel lives, results arrive
    // Number 3 maps to step 2 for voice 0.
    EXPECT_EQ (raw (ids::voice (0, ids::step)), 2.0f);
    content.reset();
    // After reset, delivering 4 must do nothing: had it run, voice 1 would read step 3 and be
    // switched on.
    deliver (4);
    EXPECT_EQ (raw (ids::voice (1, ids::on)), 0.0f);
    EXPECT_EQ (raw (ids::voice (1, ids::step)), 0.0f);
}

TEST_F (MenuFixture, AnOpenMenuIsDismissedSafelyWithItsPanel)
{
    // Opening a real pop-up menu needs an X display, so the test is skipped where DISPLAY is
    // unset.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "a menu needs a display";
    juce::Component window;
    window.addAndMakeVisible (*content);
    window.setBounds (0, 0, 1600, 1000);
    // The panel sits in a window placed on the desktop so the menu has something on screen to open
    // from.
    window.addToDesktop (0);
    set (ids::voice (1, ids::on), 0.0f);
    content->showVoiceStepMenu (1);
    // The panel is destroyed while its menu is still open.
    content.reset();
    // Dismissing every open menu delivers its result (0) to a panel that no longer exists.
    juce::PopupMenu::dismissAllActiveMenus();
    // Pumps queued messages for about 100 ms so the dismissal result is actually delivered; when
    // nothing is waiting the loop sleeps 2 ms rather than spinning.
    const auto end = juce::Time::getMillisecondCounter() + 100;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    EXPECT_EQ (raw (ids::voice (1, ids::on)), 0.0f);
}
} // namespace
