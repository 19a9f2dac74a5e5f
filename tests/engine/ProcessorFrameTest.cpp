/*
 * Checks LiraProcessor's framing around the engine, mostly through OfflineRunner. It covers
 * reported latency per rate, which bus layouts it accepts with and without the chord source bus,
 * and how MIDI changes the held-note set. It also checks that empty blocks and reset leave no
 * trace, the 10 ms trace clock, per-block meter release, and that non-finite input acts as
 * silence. Several tests compare two runs sample by sample, so a difference even in the last bit
 * fails.
 */
#include "support/MidiBytes.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include "engine/Latency.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira;
using lira::test::OfflineRunner;

namespace
{
using Midi = std::vector<std::pair<int, juce::MidiMessage>>;

// Latency must be right before any prepare, where it is the 48 kHz value, and after prepare at
// each rate; latencyMs mirrors it as samples × 1000 / rate.
TEST (ProcessorFrame, ReportsTheLatencyOfTheRateBeforeAndAfterPrepare)
{
    LiraProcessor fresh;
    EXPECT_EQ (fresh.getLatencySamples(), latencySamplesAt (48000.0)) << "hosts may ask before the first prepare";

    for (double rate : { 48000.0, 44100.0, 96000.0 })
    {
        OfflineRunner runner ({ rate, 256, 2, 2 });
        const int latency = latencySamplesAt (rate);
        EXPECT_EQ (runner.processor().getLatencySamples(), latency) << rate;
        EXPECT_NEAR (runner.processor().feed.latencyMs.load(), latency * 1000.0 / rate, 0.001) << rate;
    }
}

// Input and output must each be mono or stereo with the output at least as wide as the input, and
// the chord bus off, mono or stereo; stereo into mono, LCR and quad are refused.
TEST (ProcessorFrame, AcceptsMonoAndStereoLayoutsOnlyWithTheChordSourceOffMonoOrStereo)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo(), off = juce::AudioChannelSet::disabled();
    struct Case { juce::AudioChannelSet in, out, chords; bool supported; };
    const Case cases[] = {
        { mono, mono, off, true },
        { stereo, stereo, off, true },
        { mono, stereo, off, true },
        { stereo, mono, off, false },
        { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), off, false },
        { mono, juce::AudioChannelSet::quadraphonic(), off, false },
        { mono, mono, mono, true },
        { mono, stereo, stereo, true },
        { stereo, stereo, mono, true },
        { stereo, mono, stereo, false },
        { stereo, stereo, juce::AudioChannelSet::createLCR(), false },
    };

    LiraProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 2);
    // The second input bus is the chord source, and it starts disabled.
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Acordes");
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabled()) << "hosts switch the chord source on";
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (processor.layoutWith (c.in, c.out, c.chords)), c.supported)
            << c.in.getDescription() << " in, " << c.out.getDescription() << " out, chords " << c.chords.getDescription();

    // The standalone app's processor has no bus for the chord source: its device inputs all come on the main bus.
    LiraProcessor standalone (LiraProcessor::ChordSourceInput::secondInputChannel);
    EXPECT_EQ (standalone.getBusCount (true), 1);
    EXPECT_TRUE (standalone.checkBusesLayoutSupported (standalone.layoutWith (stereo, stereo)));
}

TEST (ProcessorFrame, HeldNotesFollowNoteOnOffVelocityZeroAndAllNotesOff)
{
    OfflineRunner runner;
    auto& p = runner.processor();
    const auto block = test::silence (512);
    // Runs one 512-sample silent block with the given events and returns the held-note count; the
    // set carries over between calls.
    const auto heldAfter = [&] (Midi midi) { runner.runMono (block, midi); return p.feed.heldNoteCount.load(); };

    // Three note-ons on channels 1 and 3, including note 127, all count.
    EXPECT_EQ (heldAfter ({ { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 5, juce::MidiMessage::noteOn (3, 64, 0.5f) },
                            { 9, juce::MidiMessage::noteOn (1, 127, 0.5f) } }), 3);
    EXPECT_TRUE (p.getHeldNotes().isHeld (127));
    // A note-on with velocity zero releases the note like a note-off.
    EXPECT_EQ (heldAfter ({ { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0) } }), 2);
    EXPECT_FALSE (p.getHeldNotes().isHeld (64));
    EXPECT_EQ (heldAfter ({ { 0, juce::MidiMessage::noteOff (1, 60) } }), 1);
    // Events apply in buffer order, not by position: on then off in one block leaves nothing.
    EXPECT_EQ (heldAfter ({ { 100, juce::MidiMessage::noteOn (1, 50, 0.5f) }, { 400, juce::MidiMessage::noteOff (1, 50) } }), 1);

    // Controllers 123 and 120 on channel 16 clear notes held from channel 1, so 40, 41 and the
    // earlier 127 all go.
    for (int controller : { 123, 120 })
    {
        heldAfter ({ { 0, juce::MidiMessage::noteOn (1, 40, 0.5f) }, { 1, juce::MidiMessage::noteOn (1, 41, 0.5f) } });
        EXPECT_EQ (heldAfter ({ { 3, juce::MidiMessage::controllerEvent (16, controller, 0) } }), 0) << controller;
    }
    // Other controllers change nothing.
    heldAfter ({ { 0, juce::MidiMessage::noteOn (1, 40, 0.5f) } });
    // Controller 64 leaves the single held note alone.
    EXPECT_EQ (heldAfter ({ { 0, juce::MidiMessage::controllerEvent (1, 64, 127) } }), 1);
}

// SysEx of 64, 1024 and 9 bytes and raw malformed messages must not stop the note events around
// them; the channel 1 note-off releases the 64 from channel 2, so notes are held by number
// whatever their channel.
TEST (ProcessorFrame, HeldNotesComeThroughSysExAndMalformedMessages)
{
    OfflineRunner runner;
    auto& p = runner.processor();
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (test::sysEx (64), 1);
    midi.addEvent (juce::MidiMessage::noteOn (2, 64, 0.8f), 2);
    midi.addEvent (test::sysEx (1024), 3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, 0.8f), 4);
    for (const auto& bytes : test::malformedMessages())
        test::appendRawEvent (midi, bytes, 5);
    midi.addEvent (test::sysEx (9), 6);
    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 7);
    p.processBlock (buffer, midi);

    EXPECT_EQ (p.feed.heldNoteCount.load(), 2);
    EXPECT_TRUE (p.getHeldNotes().isHeld (60));
    EXPECT_TRUE (p.getHeldNotes().isHeld (67));
}

// A block with no samples, or no channels, ignores its MIDI as well as its audio.
TEST (ProcessorFrame, EmptyBlockIsANoOpEvenWithMidi)
{
    OfflineRunner runner;
    auto& p = runner.processor();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);

    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    EXPECT_EQ (p.feed.heldNoteCount.load(), 0);
    EXPECT_FALSE (p.getHeldNotes().isHeld (60));

    juce::AudioBuffer<float> noChannels (0, 64);
    p.processBlock (noChannels, midi);
    EXPECT_EQ (p.feed.heldNoteCount.load(), 0);
}

TEST (ProcessorFrame, ResetForgetsEverythingPlayedBefore)
{
    // A host that stops and restarts processing must hear exactly what a freshly prepared
    // processor gives: no old audio, and grains placed as from the first sample.
    const auto earlier = test::sungTone (247.0, 48000.0, 30001, 0.5f, 30.0);
    const auto later = test::sungTone (220.0, 48000.0, 48000, 0.4f, 30.0);
    OfflineRunner restarted, fresh;
    // Both runners zero every voice's humaniser setting first, so the comparison depends only on
    // what reset clears.
    for (auto* runner : { &restarted, &fresh })
        for (int v = 0; v < lira::numVoices; ++v)
            runner->set ("v" + juce::String (v) + "_hum", 0.0f); // the humaniser's dice are not history

    restarted.run ({ earlier });
    restarted.processor().reset();
    const auto afterReset = restarted.run ({ later });
    const auto fromFresh = fresh.run ({ later });
    // Every sample on both channels must match exactly.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < later.size(); ++i)
            ASSERT_EQ (afterReset[ch][i], fromFresh[ch][i]) << "channel " << ch << ", sample " << i;
}

// 48000 samples at 48 kHz give 100 ticks; 4799 samples in 7-sample blocks give 9 since the tenth
// needs 4800; 800 samples at 8 kHz give 10.
TEST (ProcessorFrame, TraceTicksEveryTenMillisecondsWhateverTheBlockSize)
{
    struct Case { double rate; int block; int samples; int ticks; };
    for (const auto& c : { Case { 48000.0, 512, 48000, 100 }, Case { 48000.0, 7, 4799, 9 },
                           Case { 44100.0, 441, 4410, 10 }, Case { 8000.0, 64, 800, 10 } })
    {
        OfflineRunner runner ({ c.rate, c.block, 1, 2 });
        runner.runMono (test::silence (c.samples));
        auto& feed = runner.processor().feed;
        EXPECT_EQ (feed.traceWriteCount.load(), c.ticks) << c.rate << " / " << c.block;

        // With no pitch no row carries a note.
        for (int row = 0; row < AnalysisFeed::traceRows; ++row)
            EXPECT_EQ (feed.pitchTrace[(size_t) row][(size_t) feed.newestTraceSlot()].load(), -1.0f);
    }
}

// A −0.5 pulse sets the input meter to 0.5; each following block, of 64 or 1024 samples alike,
// multiplies it by 0.85, giving 0.425 after one and about 0.307 after three.
TEST (ProcessorFrame, MetersReleaseByBlockNotBySample)
{
    for (int block : { 64, 1024 })
    {
        OfflineRunner runner ({ 48000.0, block, 1, 2 });
        auto& feed = runner.processor().feed;
        std::vector<float> pulse ((size_t) block, 0.0f);
        pulse[10] = -0.5f;
        runner.runMono (pulse);
        EXPECT_FLOAT_EQ (feed.inputLevel.load(), 0.5f);

        std::vector<float> levels;
        // The callback runs once per block, so three blocks give three readings.
        runner.runMono (test::silence (block * 3), {}, [&] (int) { levels.push_back (feed.inputLevel.load()); });
        ASSERT_EQ (levels.size(), 3u);
        EXPECT_FLOAT_EQ (levels[0], 0.5f * 0.85f);
        EXPECT_FLOAT_EQ (levels[2], 0.5f * 0.85f * 0.85f * 0.85f);
    }
}

TEST (ProcessorFrame, OutputMetersFollowTheDelayedSignal)
{
    OfflineRunner runner ({ 48000.0, 512, 1, 2 });
    // With bypass on, a sine peaking at 0.25 on the one input must show about 0.25 on both output
    // meters.
    runner.set ("bypass", 1.0f);
    runner.runMono (test::sine (440.0, 48000.0, 4800, 0.25f));
    EXPECT_NEAR (runner.processor().feed.outputLevelL.load(), 0.25f, 0.01f);
    EXPECT_NEAR (runner.processor().feed.outputLevelR.load(), 0.25f, 0.01f);
}

TEST (ProcessorFrame, NonFiniteInputIsTreatedAsSilenceAndLeavesNoTrace)
{
    // Whatever the engine does, a NaN/Inf burst must behave exactly like the same stretch of silence.
    const double rate = 48000.0;
    auto clean = test::sungTone (220.0, rate, (int) rate, 0.4f, 20.0);
    auto poisoned = clean;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    // 600 samples from 12000 (0.25 s) cycle through NaN, +inf and −inf, while the clean copy has
    // zeros there.
    for (int i = 12000; i < 12600; ++i)
    {
        poisoned[(size_t) i] = bad[i % 3];
        clean[(size_t) i] = 0.0f;
    }

    OfflineRunner a ({ rate, 512, 1, 2 }), b ({ rate, 512, 1, 2 });
    const auto expected = a.run ({ clean });
    const auto actual = b.run ({ poisoned });
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < actual[ch].size(); ++i)
        {
            // Each output sample must be finite and equal to the clean run's.
            ASSERT_TRUE (std::isfinite (actual[ch][i])) << "channel " << ch << " sample " << i;
            ASSERT_EQ (actual[ch][i], expected[ch][i]) << "channel " << ch << " sample " << i;
        }
    // The input meter must stay finite after the burst.
    EXPECT_TRUE (std::isfinite (b.processor().feed.inputLevel.load()));
}
} // namespace
