/*
 * Tests the panel's drawing helpers as plain functions of their inputs, without a window: meter
 * segments and colours, the tuning needle and level bars, the pitch trace window and where its
 * lines break, the key and voice texts, the orb's angles and orbits, and the mapping from control
 * ids to parameters and value bubbles. Most expected numbers are panel design coordinates, so a
 * change to the layout constants shows up here as exact failures. The detector readout test drives
 * a real key detection through its states with tick() and a published result, and the bubble test
 * builds a processor for its parameter defaults.
 */
#include "panel/ControlIds.h"
#include "panel/HarmonyOrb.h"
#include "panel/HeaderSection.h"
#include "panel/InputSection.h"
#include "panel/KeyPanel.h"
#include "panel/OutputSection.h"
#include "panel/PanelDrawing.h"
#include "panel/VoiceStrips.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "support/SureKeyResult.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Expected strings hold UTF-8 bytes, so they are converted before being compared with the panel's
// texts.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

using lira::HarmonyMode;

TEST (PanelOutputMeter, SegmentsAreThreeDecibelsEachUpToSixteen)
{
    struct Case { float level; int segments; };
    // The counts fit rounding (dB + 48) / 3 to the nearest whole and clamping to 0..16: 0.5 is
    // -6.02 dB, 41.98 / 3 = 13.99, so 14; -13.4 dB gives 11.53, so 12, and -13.6 dB gives 11.47,
    // so 11, on either side of -13.5 dB. Zero, negative and NaN levels light nothing, and anything
    // from 1 up, infinity included, lights all 16.
    const Case cases[] { { 0.0f, 0 }, { -1.0f, 0 }, { std::nanf (""), 0 }, { 0.003f, 0 },   // -50 dB: below the floor
                         { 1.0f, 16 }, { 2.0f, 16 }, { INFINITY, 16 },
                         { 0.5f, 14 },                                                      // -6.02 dB
                         { std::pow (10.0f, -3.0f / 20.0f), 15 },
                         { std::pow (10.0f, -13.4f / 20.0f), 12 }, { std::pow (10.0f, -13.6f / 20.0f), 11 } };
    for (const auto& c : cases)
        EXPECT_EQ (lui::meterSegments (c.level), c.segments) << c.level;

    // 0.5 lights 14: the last of them (index 13) is yellow; the top two are red.
    EXPECT_EQ (lui::meterSegmentColour (10), lui::colourCyan);
    // Segment 10 is the last of the first colour and 11 starts the middle band, which runs to 13;
    // 14 and 15 form the top band.
    EXPECT_EQ (lui::meterSegmentColour (11), juce::Colour (0xffffd27au));
    EXPECT_EQ (lui::meterSegmentColour (13), juce::Colour (0xffffd27au));
    EXPECT_EQ (lui::meterSegmentColour (14), juce::Colour (0xffff8a70u));
    EXPECT_EQ (lui::meterSegmentColour (15), juce::Colour (0xffff8a70u));
}

TEST (PanelInputMeter, NeedleNoteCentsAndColour)
{
    struct Case { float note; int nearest; int cents; float x; bool inTune; const char* centsText; };
    // The needle sits at 259 for 0 cents and moves 0.9 per cent: +20 gives 277, -50 gives 214, +49
    // gives 303.1. The nearest note rounds halves up, so 69.5 reads as 70 at -50 cents. +11 still
    // counts as in tune while -12 does not.
    const Case cases[] { { 69.0f, 69, 0, 259.0f, true, "+0 \xc2\xa2" },
                         { 69.2f, 69, 20, 277.0f, false, "+20 \xc2\xa2" },
                         { 68.5f, 69, -50, 214.0f, false, "-50 \xc2\xa2" },
                         { 69.49f, 69, 49, 303.1f, false, "+49 \xc2\xa2" },
                         { 69.5f, 70, -50, 214.0f, false, "-50 \xc2\xa2" },
                         { 69.11f, 69, 11, 268.9f, true, "+11 \xc2\xa2" },
                         { 68.88f, 69, -12, 248.2f, false, "-12 \xc2\xa2" } };
    for (const auto& c : cases)
    {
        const auto r = lui::tuningReadout (c.note);
        EXPECT_EQ (r.note, c.nearest) << c.note;
        EXPECT_EQ (r.cents, c.cents) << c.note;
        EXPECT_NEAR (r.needleX, c.x, 1.0e-3f) << c.note;
        EXPECT_EQ (r.inTune, c.inTune) << c.note;
        EXPECT_EQ (lui::centsText (r.cents), utf8 (c.centsText));
    }
    // Frequencies print rounded to one decimal: 261.626 gives 261.6.
    EXPECT_EQ (lui::frequencyText (440.0f), "440.0 Hz");
    EXPECT_EQ (lui::frequencyText (261.626f), "261.6 Hz");
}

TEST (PanelInputMeter, LevelBarsShowSixtyDecibelsAndNeverVanish)
{
    // The cases fit a height of 22 × (dB + 60) / 60 held between 1 and 22: -30 dB gives 11, and
    // silence or anything under -60 dB keeps a stub 1 unit high.
    EXPECT_FLOAT_EQ (lui::levelBarHeight (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (lui::levelBarHeight (0.0001f), 1.0f);
    EXPECT_FLOAT_EQ (lui::levelBarHeight (1.0f), 22.0f);
    EXPECT_FLOAT_EQ (lui::levelBarHeight (4.0f), 22.0f);
    EXPECT_NEAR (lui::levelBarHeight (0.001f), 1.0f, 1.0e-4f);      // -60 dB
    EXPECT_NEAR (lui::levelBarHeight (0.031623f), 11.0f, 1.0e-3f);  // -30 dB: half way

    // The 52 newest of 120 entries, oldest first, whatever the write position.
    EXPECT_EQ (lui::levelBarEntry (0, 0, 120), 68);
    // The first argument is the write position and the second the bar, 0 oldest to 51 newest; the
    // entry is (write + 120 - 52 + bar) mod 120, so write 5 and bar 51 give 124 mod 120 = 4, the
    // slot just before the write position.
    EXPECT_EQ (lui::levelBarEntry (0, 51, 120), 119);
    EXPECT_EQ (lui::levelBarEntry (5, 51, 120), 4);
    EXPECT_EQ (lui::levelBarEntry (5, 0, 120), 73);
    EXPECT_EQ (lui::levelBarEntry (119, 51, 120), 118);
}

TEST (PanelTrace, WindowMapsNotesOntoThePlot)
{
    // The window spans 15 semitones either side of its centre, 64 giving 49 to 79, mapped onto 82
    // units of height with lower notes lower on screen.
    const auto w = lui::TraceWindow::around (64.0f);
    EXPECT_FLOAT_EQ (w.lo, 49.0f);
    EXPECT_FLOAT_EQ (w.hi, 79.0f);
    EXPECT_FLOAT_EQ (w.yFor (49.0f), 967.0f);  // lo on the bottom edge
    EXPECT_FLOAT_EQ (w.yFor (79.0f), 885.0f);  // hi on the top edge
    EXPECT_FLOAT_EQ (w.yFor (64.0f), 926.0f);
    // Both edges lie outside the window, so a note exactly on either is not drawn.
    EXPECT_FALSE (w.contains (49.0f));
    EXPECT_FALSE (w.contains (79.0f));
    EXPECT_TRUE (w.contains (49.01f));
    // Time runs over 600 columns from x 869 to 1551.
    EXPECT_FLOAT_EQ (lui::traceX (0), 869.0f);
    EXPECT_FLOAT_EQ (lui::traceX (599), 1551.0f);

    // -1 marks silence and sungMean skips it; with nothing sung it falls back to 64, and 60 and 62
    // average to 61.
    std::vector<float> silent (600, -1.0f);
    EXPECT_FLOAT_EQ (lui::sungMean (silent.data(), 600), 64.0f);
    silent[10] = 60.0f;
    silent[11] = 62.0f;
    EXPECT_FLOAT_EQ (lui::sungMean (silent.data(), 600), 61.0f);
}

TEST (PanelTrace, JumpsOfMoreThanThreeSemitonesAndGapsStartNewLines)
{
    struct Point { int i; float v; bool newLine; };
    const auto walk = [] (const std::vector<float>& values)
    {
        std::vector<Point> points;
        lui::walkTrace (values.data(), (int) values.size(), lui::TraceWindow::around (64.0f),
                        [&] (int i, float v, bool newLine) { points.push_back ({ i, v, newLine }); });
        return points;
    };

    // 60 -> 63 joins, 63 -> 67 breaks, silence and the window's edges (49, 79) leave gaps.
    const auto points = walk ({ 60.0f, 63.0f, 67.0f, -1.0f, 66.0f, 0.0f, 79.0f, 65.0f, 49.0f, 60.0f, 57.0f });
    // Only values strictly inside the window reach the callback: 0 is below it and 79 and 49 sit
    // on its edges, so they leave gaps like silence. 66 after the gap and 65 and 60 after edge
    // values start new lines, while 60 to 57 is a drop of three and joins.
    const std::vector<Point> expected { { 0, 60.0f, true }, { 1, 63.0f, false }, { 2, 67.0f, true }, { 4, 66.0f, true },
                                        { 7, 65.0f, true }, { 9, 60.0f, true }, { 10, 57.0f, false } };
    ASSERT_EQ (points.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n)
    {
        EXPECT_EQ (points[n].i, expected[n].i) << n;
        EXPECT_EQ (points[n].newLine, expected[n].newLine) << n;
    }
    // A step of exactly 3 joins and 4 breaks, so the limit is inclusive at 3.
    EXPECT_TRUE (walk ({ 60.0f, 64.0f })[1].newLine);
    EXPECT_FALSE (walk ({ 60.0f, 63.0f })[1].newLine);
    // All silence produces no callback at all.
    EXPECT_TRUE (walk (std::vector<float> (600, -1.0f)).empty());
}

TEST (PanelTrace, GridShowsTheKeysNotesInScaleModeAndEverySemitoneOtherwise)
{
    // A minor (root 9, scale 1) between 49 and 79.
    std::vector<int> shown;
    // Only notes strictly inside the window are asked for. In A minor the pitch classes 9, 11, 0,
    // 2, 4, 5 and 7 pass: 50 is class 2, 52 is class 4, and so on.
    for (int k = 50; k <= 78; ++k)
        if (lui::traceGridShows (k, HarmonyMode::scale, 9, 1))
            shown.push_back (k);
    EXPECT_EQ (shown, (std::vector<int> { 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77 }));
    // Outside scale mode the root and scale are ignored and every semitone shows.
    for (auto mode : { HarmonyMode::midi, HarmonyMode::chord })
        for (int k = 50; k <= 78; ++k)
            EXPECT_TRUE (lui::traceGridShows (k, mode, 9, 1));
}

TEST (PanelLatency, SixSignificantDigitsWithoutTrailingZeros)
{
    // Six significant digits with trailing zeros dropped: 28.117913 shows as 28.1179, and a whole
    // 28 gets no decimal point.
    EXPECT_EQ (lui::latencyText (28.0f), "28");
    EXPECT_EQ (lui::latencyText (28.117913f), "28.1179");
    EXPECT_EQ (lui::latencyText (29.333334f), "29.3333");
}

TEST (PanelKeyPanel, DetectorStatesInTheirOrder)
{
    lira::AnalysisFeed feed;
    lira::KeyDetection detection (feed, [] (int) {});

    // The second argument is the time in seconds that drives the listening pulse; the third raises
    // the ready colour from alpha 0xbf to full.
    const auto ready = lui::detectorReadout (detection, 10.0, false);
    EXPECT_EQ (ready.text, "VEX-KEY");
    EXPECT_EQ (ready.colour, lui::colourMint.withAlpha ((juce::uint8) 0xbf));
    EXPECT_EQ (lui::detectorReadout (detection, 10.0, true).colour, lui::colourMint);

    // Listening counts whole seconds, whatever the tick steps were.
    detection.start();
    detection.tick (2.5);
    const auto listening = lui::detectorReadout (detection, 10.0, false);
    // Listening shows the seconds listened, rounded down: 2.5 reads 2, and after 0.533 more, 3.03
    // reads 3.
    EXPECT_EQ (listening.text, "ESCUCHANDO 2 s");
    // The pulse alpha is |sin(4 t)| × 0.4 + 0.6, so t = 10 gives sin(40).
    EXPECT_EQ (listening.colour, lui::colourAmber.withAlpha ((float) (std::abs (std::sin (40.0)) * 0.4 + 0.6)));
    detection.tick (0.5333333);
    EXPECT_EQ (lui::detectorReadout (detection, 0.0, false).text, "ESCUCHANDO 3 s");
    // The pulse stays between 0.6 and 1.
    for (double t = 0.0; t < 1.0; t += 0.05)
    {
        // The lower bound is 0.59 so that float rounding of 0.6 does not fail the check.
        const float a = lui::detectorReadout (detection, t, false).colour.getFloatAlpha();
        EXPECT_GE (a, 0.59f);
        EXPECT_LE (a, 1.0f);
    }

    // A sure answer: "DETECTADO" for three seconds, then ready again.
    ASSERT_TRUE (feed.keyResult.tryPublish (lira::test::sureKeyResult (21, feed.keyDetectGeneration.load())));
    detection.tick (0.1);
    ASSERT_EQ (detection.getState(), lira::KeyDetection::State::detected);
    EXPECT_EQ (lui::detectorReadout (detection, 8.0, false).text, "DETECTADO");
    EXPECT_EQ (lui::detectorReadout (detection, 8.0, false).colour, lui::colourMint);
    // After 3.1 more seconds the detected text has timed out and the ready text is back.
    detection.tick (3.1);
    EXPECT_EQ (lui::detectorReadout (detection, 8.0, false).text, "VEX-KEY");

    // Nothing sure within the limit: "NO SE PUDO".
    detection.start();
    // One tick past the give-up limit with nothing published ends in failure, shown in coral.
    detection.tick (lira::KeyDetection::giveUpSeconds + 0.1);
    EXPECT_EQ (lui::detectorReadout (detection, 8.0, false).text, "NO SE PUDO");
    EXPECT_EQ (lui::detectorReadout (detection, 8.0, false).colour, lui::colourCoral);
}

TEST (PanelKeyPanel, TitleAndMainTextPerMode)
{
    EXPECT_EQ (lui::keyPanelTitle (HarmonyMode::scale), "TONALIDAD");
    EXPECT_EQ (lui::keyPanelTitle (HarmonyMode::midi), "MODO MIDI");
    EXPECT_EQ (lui::keyPanelTitle (HarmonyMode::chord), "ACORDE");

    // The arguments are mode, root, scale, chord root, chord type and the count of held notes;
    // MIDI mode ignores root and scale, as 9 and 1 still give the prompt.
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::scale, 0, 0, 0, 0, 0), "Do mayor");
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::scale, 9, 1, 0, 0, 0), "La menor");
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::midi, 9, 1, 0, 0, 0), "Toca notas MIDI");
    // 1 held note takes the singular and 3 the plural; 0 shows the prompt to play notes.
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::midi, 9, 1, 0, 0, 1), "1 nota");
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::midi, 9, 1, 0, 0, 3), "3 notas");
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::chord, 0, 0, 9, 1, 0), utf8 ("Am  \xc2\xb7  Menor"));
    EXPECT_EQ (lui::keyPanelMainText (HarmonyMode::chord, 0, 0, 0, 0, 0), utf8 ("C  \xc2\xb7  Mayor"));
}

TEST (PanelVoiceStrips, TextsPerModeAndStep)
{
    struct Case { HarmonyMode mode; int step; const char* title; const char* label; const char* caption; };
    // Chord mode uses the same scale-degree texts as scale mode, and MIDI mode shows no step label
    // whatever the step.
    const Case cases[] { { HarmonyMode::scale, 4, "UN\xc3\x8dSONO", "0", "DOBLA TU VOZ" },
                         { HarmonyMode::scale, 7, "SEXTA", "+6", "ARRIBA \xc2\xb7 GRADOS" },
                         { HarmonyMode::chord, 1, "SEXTA", "-6", "ABAJO \xc2\xb7 GRADOS" },
                         { HarmonyMode::scale, 12, "OCTAVA", "+8", "ARRIBA \xc2\xb7 GRADOS" },
                         { HarmonyMode::midi, 5, "NOTA MIDI", "", "SIGUE TU TECLADO" } };
    for (const auto& c : cases)
    {
        const auto t = lui::stripTexts (c.mode, c.step);
        EXPECT_EQ (t.title, utf8 (c.title));
        EXPECT_EQ (t.stepLabel, utf8 (c.label));
        EXPECT_EQ (t.caption, utf8 (c.caption));
    }

    // The arguments are the voice's note, the sung note and the mode; a voice note of -1 hides the
    // note even in MIDI mode.
    EXPECT_TRUE (lui::stripShowsNote (72.0f, 69.0f, HarmonyMode::scale));
    EXPECT_FALSE (lui::stripShowsNote (72.0f, -1.0f, HarmonyMode::scale));  // scale mode, nothing sung: the dash
    EXPECT_TRUE (lui::stripShowsNote (72.0f, -1.0f, HarmonyMode::midi));   // MIDI mode shows the voice's note anyway
    EXPECT_FALSE (lui::stripShowsNote (-1.0f, 69.0f, HarmonyMode::midi));
}

TEST (PanelOrb, RingAngleAndPitchSets)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // The angle is the note's distance above the base in semitones, 30 degrees each, with the base
    // at -90 degrees: note 57 over base 9 points straight up, and 60, three semitones on, lands at
    // 0.
    EXPECT_NEAR (lui::ringAngle (57.0f, 9), -pi / 2.0f, 1.0e-5f);            // the base straight up
    EXPECT_NEAR (lui::ringAngle (57.5f, 9), -pi / 2.0f + pi / 12.0f, 1.0e-5f);  // half a semitone: 15 degrees clockwise
    EXPECT_NEAR (lui::ringAngle (60.0f, 9), 0.0f, 1.0e-5f);                 // three semitones: straight right
    // Octaves share an angle: 8 and 68 are five octaves apart.
    EXPECT_NEAR (lui::ringAngle (8.0f, 9), lui::ringAngle (68.0f, 9), 1.0e-5f);

    // The arguments match the first five of keyPanelMainText: mode, root, scale, chord root and
    // chord type.
    const auto aMinor = lui::orbHarmony (HarmonyMode::scale, 9, 1, 0, 0);
    EXPECT_EQ (aMinor.base, 9);
    // inSet is indexed by semitones above the base, not by pitch class: A minor sets 0, 2, 3, 5,
    // 7, 8 and 10.
    const std::array<bool, 12> minor { true, false, true, true, false, true, false, true, true, false, true, false };
    EXPECT_EQ (aMinor.inSet, minor);

    // In chord mode the base is the chord root, 0 here, and the set is the triad 0, 4, 7 of type
    // 0; root 9 and scale 1 play no part.
    const auto cMajorChord = lui::orbHarmony (HarmonyMode::chord, 9, 1, 0, 0);
    EXPECT_EQ (cMajorChord.base, 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (cMajorChord.inSet[(size_t) k], k == 0 || k == 4 || k == 7) << k;

    // MIDI mode keeps the root as the base and marks all twelve.
    const auto midi = lui::orbHarmony (HarmonyMode::midi, 4, 0, 0, 0);
    EXPECT_EQ (midi.base, 4);
    for (bool b : midi.inSet)
        EXPECT_TRUE (b);
}

TEST (PanelOrb, SatellitePositionsAndLayers)
{
    const auto first = lui::orbitPoint (0, 0.0f);
    EXPECT_NEAR (first.position.x, 606.6f, 0.05f);
    EXPECT_NEAR (first.position.y, 563.8f, 0.05f);
    EXPECT_EQ (first.depth, 0.0f);
    EXPECT_TRUE (first.inFront());

    // A quarter turn on: voice I's tilt brings that point towards the viewer, half a turn further it is behind.
    EXPECT_GT (lui::orbitPoint (0, 1.5707964f).depth, 0.0f);
    EXPECT_FALSE (lui::orbitPoint (0, 4.712389f).inFront());
    // Voice II tilts the other way.
    EXPECT_FALSE (lui::orbitPoint (1, 1.5707964f).inFront());

    // Every point stays on its tilted circle: distance from the centre between R cos A and R.
    for (int v = 0; v < 4; ++v)
        for (float theta = 0.0f; theta < 6.3f; theta += 0.1f)
        {
            // Each orbit is a circle of its radius tilted in depth: the on-screen distance squared
            // plus the depth squared gives the radius squared, so the on-screen distance never
            // exceeds the radius.
            const auto p = lui::orbitPoint (v, theta);
            const auto& o = lui::layout::orbits[(size_t) v];
            const float d = p.position.getDistanceFrom (lui::layout::orbCentre);
            EXPECT_LE (d, o.radius + 1.0e-3f);
            EXPECT_NEAR (d * d + p.depth * p.depth, o.radius * o.radius, 0.5f);
        }
}

TEST (PanelControls, KnobsAndFadersNameTheirParametersAndBubbleAnchors)
{
    struct Case { int id; const char* parameter; float x; float y; };
    // Voice knob anchors step 177.5 across voices from x 905 and 90 down the knobs from y 401.5,
    // with knob 0 pan, 1 tim, 2 hum and 3 del; output knobs sit 130 apart from x 190 at y 833.
    const Case cases[] { { lui::control::voiceKnob (0, 2), "v0_hum", 905.0f, 581.5f },
                         { lui::control::voiceKnob (1, 1), "v1_tim", 1082.5f, 491.5f },
                         { lui::control::voiceKnob (3, 0), "v3_pan", 1437.5f, 401.5f },
                         { lui::control::voiceKnob (2, 3), "v2_del", 1260.0f, 671.5f },
                         { lui::control::voiceFader (2), "v2_lvl", 1340.0f, 762.0f },
                         { lui::control::outputKnob (0), "harm", 190.0f, 833.0f },
                         { lui::control::outputKnob (1), "width", 320.0f, 833.0f },
                         { lui::control::outputKnob (3), "air", 580.0f, 833.0f } };
    for (const auto& c : cases)
    {
        const auto p = lui::parameterForControl (c.id);
        ASSERT_TRUE (p.has_value()) << c.id;
        EXPECT_EQ (p->parameterId, c.parameter);
        EXPECT_FLOAT_EQ (p->anchor.x, c.x) << c.id;
        EXPECT_FLOAT_EQ (p->anchor.y, c.y) << c.id;
    }
    // Each of these ids, negative and zero included, returns an empty optional rather than a
    // parameter.
    for (int id : { -1, 0, 104, 140, 204, 300, 302, 404, 500, 700, 900, 905, 912, 923, 1000, 1038 })
        EXPECT_FALSE (lui::parameterForControl (id).has_value()) << id;
}

TEST (PanelControls, BubbleTextAndBox)
{
    // A fresh processor supplies the width default, printed as a whole percentage after its label.
    LiraProcessor processor;
    auto* width = processor.parameters.getParameter ("width");
    ASSERT_NE (width, nullptr);
    EXPECT_EQ (lui::bubbleText (*width), "Ancho: 70 %");

    // The bubble is centred on the anchor's x with its top at the anchor's y; here it comes out 80
    // wide and 20 high for the 62 given.
    const auto box = lui::bubbleBox ({ 320.0f, 820.0f }, 62.0f);
    EXPECT_EQ (box, juce::Rectangle<float> (280.0f, 820.0f, 80.0f, 20.0f));
}
