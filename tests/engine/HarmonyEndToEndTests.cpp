/*
 * Runs the whole processor offline on a sung A3 and checks what comes out. In scale mode a chosen
 * interval must land on the expected note; in MIDI mode a held chord must be shared out from the
 * highest note down; a mono output must carry only the left mix; and the visual feed's pitch trace
 * and level meters must follow the voices that sound. Pitch is measured over the last second of a
 * two-second render, after the voices have settled.
 */
#include "model/HarmonyMode.h"
#include "support/Measure.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira;
using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 96000;
constexpr double sungHz = 220.0; // A3

// The final 48000 samples, i.e. the second half of the 96000-sample render.
std::vector<float> lastSecond (const std::vector<float>& x) { return { x.end() - (int) rate, x.end() }; }

/** Harmonies only, with just the given voice sounding. */
void onlyVoice (OfflineRunner& runner, int voice)
{
    runner.set ("outmode", 1.0f);
    // Every voice other than the given one is switched off, so the measured pitch is that voice's
    // alone.
    for (int k = 0; k < 4; ++k)
        runner.set ("v" + juce::String (k) + "_on", k == voice ? 1.0f : 0.0f);
}
} // namespace

struct ScaleCase
{
    int step;           // index of the interval item
    double expectedNote;
};

std::ostream& operator<< (std::ostream& os, const ScaleCase& c) { return os << "step" << c.step; }

class ScaleHarmony : public ::testing::TestWithParam<ScaleCase> {};

TEST_P (ScaleHarmony, SungA3InAMinorComesOutOnTheScaleNote)
{
    OfflineRunner runner;
    runner.set ("mode", choiceValueOf (HarmonyMode::scale));
    runner.set ("root", 9.0f);  // A
    runner.set ("scale", 1.0f); // natural minor
    onlyVoice (runner, 0);
    // The step indexes the interval list; with the root at A, a natural minor scale and A3 sung,
    // the trailing comments give the note each step should produce.
    runner.set ("v0_step", (float) GetParam().step);

    const auto out = runner.runMono (sungTone (sungHz, rate, length));
    EXPECT_NEAR (centsBetween (estimatePitchHz (lastSecond (out), rate), noteToHz (GetParam().expectedNote)), 0.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P (Intervals, ScaleHarmony,
                          ::testing::Values (ScaleCase { 5, 60.0 },   // "+3 TERCERA": C4
                                             ScaleCase { 6, 64.0 },   // "+5 QUINTA": E4
                                             ScaleCase { 0, 45.0 })); // "-8 OCTAVA": A2

class MidiHarmony : public ::testing::TestWithParam<int> {};

TEST_P (MidiHarmony, HeldChordIsSungHighestNoteFirst)
{
    const int voice = GetParam();
    OfflineRunner runner;
    runner.set ("mode", choiceValueOf (HarmonyMode::midi));
    runner.set ("outmode", 1.0f);
    for (int k = 0; k < 3; ++k)
        runner.set ("v" + juce::String (k) + "_on", 1.0f);
    // All three voices stay on for the note assignment, and solo only makes the chosen one
    // audible; voice k should sing the k-th highest held note, so voice 0 gets 67.
    runner.set ("v" + juce::String (voice) + "_solo", 1.0f); // solo leaves the note assignment alone

    const std::vector<std::pair<int, juce::MidiMessage>> chord { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                                                 { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
                                                                 { 0, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) } };
    const auto out = runner.runMono (sungTone (sungHz, rate, length), chord);

    // Voice 0 gets G4 (67), voice 1 E4 (64) and voice 2 C4 (60).
    const double expected[] { 67.0, 64.0, 60.0 };
    EXPECT_NEAR (centsBetween (estimatePitchHz (lastSecond (out), rate), noteToHz (expected[voice])), 0.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P (Voices, MidiHarmony, ::testing::Values (0, 1, 2));

struct MonoCase
{
    float pan;
    bool heard;
};

std::ostream& operator<< (std::ostream& os, const MonoCase& c) { return os << "pan" << c.pan; }

class MonoOutput : public ::testing::TestWithParam<MonoCase> {};

TEST_P (MonoOutput, WritesOnlyTheLeftMix)
{
    // One input and one output channel.
    OfflineRunner runner ({ rate, 512, 1, 1 });
    onlyVoice (runner, 0);
    // At full width, pan 1 is expected to be silent and pan -1 audible, which shows the single
    // output carries the left side only.
    runner.set ("width", 1.0f);
    runner.set ("v0_pan", GetParam().pan);

    const auto out = runner.runMono (sungTone (sungHz, rate, length));
    // RMS over the second half of the render, after the onset.
    const double level = rms (out, length / 2, length);
    if (GetParam().heard)
        EXPECT_GT (level, 0.05);
    else
        EXPECT_LT (level, 1e-5);
}

INSTANTIATE_TEST_SUITE_P (Pans, MonoOutput, ::testing::Values (MonoCase { 1.0f, false }, MonoCase { -1.0f, true }));

TEST (VoiceFeed, TraceRowsAndLevelsFollowTheSoundingVoices)
{
    // Defaults: A natural minor, voice 1 "+3 TERCERA" and voice 2 "+5 QUINTA" on, voices 3 and 4 off.
    OfflineRunner runner;
    runner.runMono (sungTone (sungHz, rate, 48000));
    const auto& feed = runner.processor().feed;
    // The trace is read at its newest slot. Row 0 is the sung pitch and rows 1 to 4 follow the
    // four voices.
    const auto slot = (size_t) feed.newestTraceSlot();

    // A3 at 220 Hz is MIDI note 57.
    const float sung = feed.pitchTrace[0][slot].load();
    ASSERT_NEAR (sung, 57.0f, 0.1f);
    EXPECT_NEAR (feed.pitchTrace[1][slot].load(), sung + 3.0f, 0.15f); // humanise drifts by at most 0.14
    EXPECT_NEAR (feed.pitchTrace[2][slot].load(), sung + 7.0f, 0.15f);
    // A voice that is switched off reads -1 in the trace.
    EXPECT_EQ (feed.pitchTrace[3][slot].load(), -1.0f);
    EXPECT_EQ (feed.pitchTrace[4][slot].load(), -1.0f);

    // voiceLevel is indexed by voice from 0, one row lower than pitchTrace, so voices 0 and 1 are
    // the sounding ones.
    EXPECT_GT (feed.voiceLevel[0].load(), 0.05f);
    EXPECT_GT (feed.voiceLevel[1].load(), 0.05f);
    EXPECT_EQ (feed.voiceLevel[2].load(), 0.0f);
    EXPECT_EQ (feed.voiceLevel[3].load(), 0.0f);
}
