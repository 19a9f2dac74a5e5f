#include "model/HarmonyMode.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace lira;
using namespace lira::test;

namespace
{
std::vector<float> then (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

std::array<float, 4> voiceNotes (LiraProcessor& p)
{
    return { p.feed.voiceNote[0].load(), p.feed.voiceNote[1].load(), p.feed.voiceNote[2].load(), p.feed.voiceNote[3].load() };
}
} // namespace

TEST (PitchHarmonyPipeline, SungA3InTheDefaultScaleModePublishesTheHarmony)
{
    OfflineRunner runner; // 48 kHz, 512-sample blocks, defaults: A natural minor, voices on +3 and +5
    auto& proc = runner.processor();
    const int toneLength = 48000;

    bool traceKeptPace = true;
    std::vector<float> notesSung;
    runner.runMono (then (sungTone (220.0, 48000.0, toneLength, 0.4f, 15.0), silence (4800)), {}, [&] (int start)
    {
        const int done = std::min (start + runner.options().blockSize, toneLength + 4800);
        traceKeptPace = traceKeptPace && proc.feed.traceWriteCount.load() == done / 480;

        if (done == 24064) // half a second into the note
        {
            notesSung.push_back (proc.feed.inputNote.load());
            EXPECT_NEAR (proc.feed.detectedHz.load(), 220.0f, 220.0f * 0.02f);
            EXPECT_EQ (voiceNotes (proc), (std::array<float, 4> { 60, 64, 45, 48 }));
            EXPECT_EQ (proc.getHarmonyState().anchorNote, 57);
            EXPECT_EQ (proc.getHarmonyState().voiceShift, (std::array<float, 4> { 3, 7, -12, -9 }));

            const int newest = proc.feed.newestTraceSlot();
            EXPECT_NEAR (proc.feed.pitchTrace[0][(size_t) newest].load(), 57.0f, 0.2f);
        }
    });

    EXPECT_TRUE (traceKeptPace) << "a trace tick every 480 samples";
    ASSERT_EQ (notesSung.size(), 1u);
    EXPECT_NEAR (notesSung[0], 57.0f, 0.2f);

    // 0.1 s after the singer stops: nothing sung, nothing to harmonise, the shifts kept for the fade.
    EXPECT_EQ (proc.feed.inputNote.load(), -1.0f);
    EXPECT_EQ (proc.feed.detectedHz.load(), 0.0f);
    EXPECT_EQ (voiceNotes (proc), (std::array<float, 4> { -1, -1, -1, -1 }));
    EXPECT_EQ (proc.getHarmonyState().voiceShift, (std::array<float, 4> { 3, 7, -12, -9 }));
    EXPECT_EQ (proc.feed.pitchTrace[0][(size_t) proc.feed.newestTraceSlot()].load(), -1.0f);
}

TEST (PitchHarmonyPipeline, MidiModeFollowsTheKeysAndFallsSilentWithTheSinger)
{
    OfflineRunner runner;
    auto& proc = runner.processor();
    runner.set ("mode", choiceValueOf (HarmonyMode::midi));

    // Keys held from the start; the singer comes in after 0.2 s, one key is let go at 0.7 s, the
    // singer stops at 1.2 s.
    const std::vector<std::pair<int, juce::MidiMessage>> midi {
        { 0, juce::MidiMessage::noteOn (1, 64, 0.8f) }, { 0, juce::MidiMessage::noteOn (1, 67, 0.8f) },
        { 33600, juce::MidiMessage::noteOff (1, 67) },
    };
    const auto input = then (then (silence (9600), sungTone (220.0, 48000.0, 48000)), silence (9600));

    std::vector<std::pair<int, std::array<float, 4>>> seen;
    std::vector<std::pair<int, float>> sung;
    runner.runMono (input, midi, [&] (int start)
    {
        seen.push_back ({ start, voiceNotes (proc) });
        sung.push_back ({ start, proc.feed.inputNote.load() });
    });

    const auto at = [&] (int sample)
    {
        const auto it = std::find_if (seen.begin(), seen.end(), [&] (const auto& s) { return s.first + 512 > sample; });
        return std::distance (seen.begin(), it);
    };

    // Before the singer: keys held, but nothing sung, so no voice has a note.
    EXPECT_EQ (sung[(size_t) at (9000)].second, -1.0f);
    EXPECT_EQ (seen[(size_t) at (9000)].second, (std::array<float, 4> { -1, -1, -1, -1 }));

    // Singing with both keys: highest key to voice 1; voices 3 and 4 are off by default.
    EXPECT_NEAR (sung[(size_t) at (24000)].second, 57.0f, 0.1f);
    EXPECT_EQ (seen[(size_t) at (24000)].second, (std::array<float, 4> { 67, 64, -1, -1 }));

    // The released key is gone from the next block on.
    EXPECT_EQ (seen[(size_t) at (33600)].second, (std::array<float, 4> { 64, -1, -1, -1 }));

    // After the singer stops, the block-start update clears the voices even though no hop calls it.
    EXPECT_EQ (sung.back().second, -1.0f);
    EXPECT_EQ (seen.back().second, (std::array<float, 4> { -1, -1, -1, -1 }));
    EXPECT_EQ (proc.getHarmonyState().voiceShift[0], 64.0f - 57.0f);
}

TEST (PitchHarmonyPipeline, AtFortyFourOneTheSameNoteIsFound)
{
    OfflineRunner::Options options;
    options.sampleRate = 44100.0;
    options.blockSize = 441;
    OfflineRunner runner (options);
    runner.set ("v1_step", 7.0f); // "+6 SEXTA"
    auto& proc = runner.processor();

    runner.runMono (sungTone (noteToHz (62.0), 44100.0, 22050, 0.4f, 20.0)); // D4 in A natural minor
    EXPECT_NEAR (proc.feed.inputNote.load(), 62.0f, 0.25f);
    EXPECT_EQ (proc.feed.voiceNote[0].load(), 65.0f);
    EXPECT_EQ (proc.feed.voiceNote[1].load(), 71.0f);
    EXPECT_EQ (proc.feed.traceWriteCount.load(), 22050 / 441);
}
