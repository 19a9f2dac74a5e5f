/*
 * Verifies that every text the panel draws in a box of fixed size fits that box. For each box it
 * builds every string the box can show and measures each with the panel's own assets. Helper
 * functions build those strings: names for all 128 MIDI notes, detector readouts taken by driving
 * a KeyDetection through its states, key-panel texts over every root and kind, preset names, and
 * the latency, frequency, cents and strip readouts. The main test pairs each FixedText with its
 * strings in a table. A second test checks that a preset name is truncated only when it is too
 * long.
 */
#include "look/Assets.h"
#include "model/FactoryPresets.h"
#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "panel/HarmonyOrb.h"
#include "panel/HeaderSection.h"
#include "panel/InputSection.h"
#include "panel/KeyPanel.h"
#include "panel/Layout.h"
#include "panel/VoiceStrips.h"
#include "support/SureKeyResult.h"

#include <gtest/gtest.h>

#include <cmath>

// The framework cuts off whatever does not fit a text box, so every text the panel draws in a box of fixed
// size must fit it, in the panel's own design units (the editor scales the whole).

namespace
{
using lui::FixedText;

/** Every note name a MIDI note number can give: voices follow held MIDI notes over the whole range. */
juce::StringArray allNoteNames()
{
    juce::StringArray names;
    // MIDI note numbers run 0 to 127, so the loop stops before 128.
    for (int note = 0; note < 128; ++note)
        names.add (lui::noteNameWithOctave (note));
    return names;
}

/** Every readout the key detector shows: ready, each whole second of listening up to the limit, and both outcomes. */
juce::StringArray detectorReadouts()
{
    juce::StringArray lines;
    lira::AnalysisFeed feed;
    // The detector reads a local feed, and its callback ignores its argument, so nothing outside
    // this function sees the results.
    lira::KeyDetection detection (feed, [] (int) {});
    // The lambda captures the detection by reference, so each call records the readout for its
    // state at that moment, always with the same fixed arguments 0.0 and false.
    const auto add = [&] { lines.add (lui::detectorReadoutLine (lui::detectorReadout (detection, 0.0, false))); };
    // The first line is taken before start(), while the detector is idle.
    add();
    detection.start();
    // The bound is inclusive: if giveUpSeconds were 10, readouts at 0, 1, ..., 10 seconds of
    // listening would be recorded, 11 lines, each taken before that second's tick.
    for (int second = 0; second <= (int) lira::KeyDetection::giveUpSeconds; ++second)
    {
        add();
        detection.tick (1.0);
    }
    // One more second pushes past the limit, and the next check requires this to leave the
    // detector failed.
    detection.tick (1.0);
    EXPECT_EQ (detection.getState(), lira::KeyDetection::State::failed);
    add();

    // The result is published only after start(), so it carries the generation read from the feed
    // for this run.
    detection.start();
    EXPECT_TRUE (feed.keyResult.tryPublish (lira::test::sureKeyResult (0, feed.keyDetectGeneration.load())));
    // A tick of a tenth of a second is enough to pick up the published result, as the next check
    // requires.
    detection.tick (0.1);
    EXPECT_EQ (detection.getState(), lira::KeyDetection::State::detected);
    add();
    return lines;
}

juce::StringArray keyPanelMainTexts (lira::HarmonyMode mode)
{
    using lira::HarmonyMode;
    juce::StringArray texts;
    // In MIDI mode the held count runs from 0 to 128 inclusive, 129 texts, with root and kind left
    // at zero.
    if (mode == HarmonyMode::midi)
        for (int held = 0; held <= 128; ++held)
            texts.add (lui::keyPanelMainText (mode, 0, 0, 0, 0, held));
    // There are 12 roots and 8 kinds, 96 combinations. Scale mode passes them as the second and
    // third arguments, and chord mode as the fourth and fifth. MIDI mode adds nothing in this
    // loop.
    for (int root = 0; root < 12; ++root)
        for (int kind = 0; kind < 8; ++kind)
            if (mode == HarmonyMode::scale)
                texts.add (lui::keyPanelMainText (mode, root, kind, 0, 0, 0));
            else if (mode == HarmonyMode::chord)
                texts.add (lui::keyPanelMainText (mode, 0, 0, root, kind, 0));
    return texts;
}

juce::StringArray presetNames (const lui::Assets& assets)
{
    juce::StringArray names;
    // Factory names are added unchanged, so each must fit the box without truncation.
    for (const auto& preset : lira::makeFactoryPresets())
        names.add (preset.name);
    // A user's name of any length is cut short to fit, with an ellipsis.
    for (const char* typed : { "Coro de la iglesia de San Juan con tres voces graves", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                               "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii" })
        names.add (lui::presetNameLine (assets, typed));
    return names;
}

juce::StringArray latencies()
{
    juce::StringArray lines;
    // Whole values and fractions of up to six significant digits.
    for (float ms : { 0.0f, 5.0f, 28.0f, 28.117914f, 123.456789f, 999.99951f })
        lines.add (lui::latencyLine (ms));
    return lines;
}

juce::StringArray frequencies()
{
    juce::StringArray texts;
    // The frequencies are equal-tempered from A4 = 440 Hz at note 69. For example, note 81 gives
    // 880 Hz, note 0 about 8.18 Hz and note 127 about 12543.85 Hz.
    for (int note = 0; note < 128; ++note)
        texts.add (lui::frequencyText (440.0f * std::pow (2.0f, (float) (note - 69) / 12.0f)));
    return texts;
}

juce::StringArray cents()
{
    juce::StringArray texts;
    // Every whole value from -50 to +50 inclusive is covered, 101 texts.
    for (int c = -50; c <= 50; ++c)
        texts.add (lui::centsText (c));
    return texts;
}

juce::StringArray stripWords (bool titles)
{
    juce::StringArray texts;
    // Every mode is combined with steps 0 to 8. The flag picks titles or captions, so the same
    // enumeration feeds two rows of the table.
    for (int mode = 0; mode < lira::numHarmonyModes; ++mode)
        for (int step = 0; step < 9; ++step)
        {
            const auto words = lui::stripTexts (lira::harmonyModeAt (mode), step);
            texts.add (titles ? words.title : words.caption);
        }
    return texts;
}

juce::StringArray intervalLabels()
{
    juce::StringArray labels;
    for (const char* label : lira::harmony::intervalLabels)
        labels.add (label);
    return labels;
}

juce::StringArray letterNames()
{
    juce::StringArray names;
    for (const char* name : lira::harmony::noteNames)
        names.add (name);
    return names;
}

juce::String dash() { return juce::String::fromUTF8 ("\xe2\x80\x94"); }
} // namespace

TEST (PanelTexts, EveryFixedTextFitsItsBox)
{
    const lui::SharedAssets assets;
    // All three typefaces must be present before any width is measured.
    ASSERT_NE (assets->light, nullptr);
    ASSERT_NE (assets->medium, nullptr);
    ASSERT_NE (assets->mono, nullptr);

    auto noteNamesAndDash = allNoteNames();
    // The sung-note and strip-note boxes are measured against the dash as well as the 128 note
    // names.
    noteNamesAndDash.add (dash());

    // where labels a failure message, box gives the area and font height, and texts holds every
    // string that box can show.
    struct Row
    {
        const char* where;
        FixedText box;
        juce::StringArray texts;
    };
    // Some rows share a box with different strings, such as keyMainText for scale and MIDI mode.
    // Each orb-label weight gets its own row. orbLabelText and satelliteNoteText are given an
    // empty position argument.
    const Row rows[] {
        { "preset label", lui::presetLabelText, { "PRESET" } },
        { "preset name", lui::presetNameText, presetNames (*assets) },
        { "previous arrow", lui::previousArrowText, { juce::String::fromUTF8 ("\xe2\x80\xb9") } },
        { "next arrow", lui::nextArrowText, { juce::String::fromUTF8 ("\xe2\x80\xba") } },
        { "latency", lui::latencyReadoutText, latencies() },
        { "saved notice", lui::savedNoticeText, { "GUARDADO" } },
        { "compare letter", lui::compareLetterText, { "A", "B" } },

        { "input caption", lui::inputCaptionText, { "ENTRADA" } },
        { "sung note", lui::inputNoteText, noteNamesAndDash },
        { "sing prompt", lui::singPromptText, { "CANTA ALGO" } },
        { "cents", lui::centsReadoutText, cents() },
        { "frequency", lui::frequencyReadoutText, frequencies() },
        { "trace caption", lui::traceCaptionText, { "TRAZO EN VIVO" } },

        { "key title", lui::keyTitleText, { lui::keyPanelTitle (lira::HarmonyMode::scale), lui::keyPanelTitle (lira::HarmonyMode::midi), lui::keyPanelTitle (lira::HarmonyMode::chord) } },
        { "detector readout", lui::detectorReadoutText, detectorReadouts() },
        { "key, scale mode", lui::keyMainText, keyPanelMainTexts (lira::HarmonyMode::scale) },
        { "held notes, MIDI mode", lui::keyMainText, keyPanelMainTexts (lira::HarmonyMode::midi) },
        { "chord", lui::chordMainText, keyPanelMainTexts (lira::HarmonyMode::chord) },
        { "mode tab 0", lui::modeTabText (0), { lui::modeTabLabels[0] } },
        { "mode tab 1", lui::modeTabText (1), { lui::modeTabLabels[1] } },
        { "mode tab 2", lui::modeTabText (2), { lui::modeTabLabels[2] } },

        { "orb label, emphasised", lui::orbLabelText ({}, true), letterNames() },
        { "orb label, faint", lui::orbLabelText ({}, false), letterNames() },
        { "core note", lui::coreNoteText, allNoteNames() },
        { "satellite note", lui::satelliteNoteText ({}), allNoteNames() },

        { "strip title", lui::stripTitleText, stripWords (true) },
        { "strip note", lui::stripNoteText, noteNamesAndDash },
        { "strip step label", lui::stripStepText, intervalLabels() },
        { "strip caption", lui::stripCaptionText, stripWords (false) },
        { "interval position label", lui::stepPositionText (0, 0), intervalLabels() },
    };

    for (const auto& row : rows)
    {
        // The font height must not exceed the box height, so a single line fits vertically.
        EXPECT_LE (row.box.height, row.box.area.getHeight()) << row.where;
        // Each string is measured with the box's own font settings and must be no wider than the
        // box. The streamed text names the failing row and string.
        for (const auto& text : row.texts)
            EXPECT_LE (lui::widthIn (*assets, text, row.box), row.box.area.getWidth()) << row.where << ": " << text;
    }
}

TEST (PanelTexts, ALongPresetNameIsCutShortWithAnEllipsisAndAShortOneIsKept)
{
    const lui::SharedAssets assets;
    // A name that already fits comes back unchanged.
    EXPECT_EQ (lui::presetNameLine (*assets, "Mi voz"), "Mi voz");
    // A long name keeps its opening words and ends with the ellipsis.
    const auto line = lui::presetNameLine (*assets, "Coro de la iglesia de San Juan con tres voces graves");
    EXPECT_TRUE (line.startsWith ("Coro de la iglesia")) << line;
    EXPECT_TRUE (line.endsWith (juce::String::fromUTF8 ("\xe2\x80\xa6"))) << line;
}
