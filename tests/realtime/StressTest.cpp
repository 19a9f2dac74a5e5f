// Hours of use compressed into a bounded run: odd block sizes and rates with re-prepares mid-stream,
// every layout, random automation of all parameters every block, MIDI floods and hostile inputs.
// After every block the output must be finite and bounded, nothing may have been allocated, and
// the analysis feed must hold sane values; at the end bypass must still be an exact delay.
#include "AllocationHook.h"
#include "support/MidiBytes.h"
#include "support/Signals.h"

#include "engine/Latency.h"
#include "engine/LiraProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace lira;
using namespace lira::test;

namespace
{
// The kinds of input that take turns, nine blocks each. count is not an input: the test takes the
// block index modulo it, and fillInput leaves its samples at zero.
enum class Input
{
    silence, square, dc, noise, denormal, nonFinite, sung, count
};

// name becomes the test's suffix, and in and out are the channel counts handed to
// canonicalChannelSet.
struct Layout
{
    const char* name;
    int in, out;
};

/** Fills one block of the chosen input, continuing from position. */
void fillInput (Input kind, juce::AudioBuffer<float>& buffer, int inChannels, int64_t position, double rate,
                std::mt19937& random, const std::vector<float>& sung)
{
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float* x = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // n counts from the start of the whole run and position is never reset, so the square
            // and the sung input carry on across blocks and re-prepares.
            const int64_t n = position + i;
            float v = 0.0f;
            switch (kind)
            {
                case Input::silence:   v = 0.0f; break;
                // Each half period is rate / 440 samples, floored. At 48 kHz that is 109 samples,
                // a period of 218 samples, which is about 220 Hz. The max with 1 keeps the divisor
                // above zero.
                case Input::square:    v = (n / std::max<int64_t> (1, (int64_t) (rate / 440.0))) % 2 == 0 ? 1.0f : -1.0f; break;
                case Input::dc:        v = 1.0f; break;
                case Input::noise:     v = uniform (random); break;
                // Scaled to at most 1e-40, below the smallest normal float, so every non-zero
                // sample is subnormal.
                case Input::denormal:  v = uniform (random) * 1.0e-38f * 0.01f; break;
                case Input::nonFinite:
                {
                    // Repeats every seven samples: NaN, +inf and -inf, then four samples of quiet
                    // noise.
                    const int k = (int) (n % 7);
                    v = k == 0 ? std::numeric_limits<float>::quiet_NaN()
                      : k == 1 ? std::numeric_limits<float>::infinity()
                      : k == 2 ? -std::numeric_limits<float>::infinity()
                      : 0.3f * uniform (random);
                    break;
                }
                // Loops the sung tone, so sung must not be empty.
                case Input::sung:      v = sung[(size_t) (n % (int64_t) sung.size())]; break;
                case Input::count:     break;
            }
            // Output-only channels start with whatever the host left there.
            x[i] = ch < inChannels ? v : uniform (random);
        }
    }
}

/** Notes, controllers, SysEx of up to 1024 bytes and, at the end of the block, broken messages. */
void addMidiFlood (juce::MidiBuffer& midi, int numSamples, std::mt19937& random)
{
    // kind picks one of twelve cases: 0 to 2 are note-ons, 3 a velocity-zero note-on, 4 and 5
    // note-offs, 6 to 9 channel messages and controllers, 10 SysEx and 11 a malformed message.
    std::uniform_int_distribution<int> count (0, 48), note (0, 127), channel (1, 16), kind (0, 11), sysExBytes (2, 1024);
    const int events = count (random);
    for (int e = 0; e < events; ++e)
    {
        // An empty block puts its events at 0, which also keeps the modulo away from zero.
        const int at = numSamples > 0 ? (int) (random() % (unsigned) numSamples) : 0;
        switch (kind (random))
        {
            case 10: midi.addEvent (sysEx (sysExBytes (random)), at); break;
            case 11:
            {
                const auto& broken = malformedMessages();
                // Broken messages go on the block's last sample, or on sample 0 when the block is
                // empty.
                appendRawEvent (midi, broken[random() % broken.size()], std::max (numSamples, 1) - 1);
                break;
            }
            case 0: case 1: case 2: midi.addEvent (juce::MidiMessage::noteOn (channel (random), note (random), (juce::uint8) (1 + note (random))), at); break;
            case 3: midi.addEvent (juce::MidiMessage::noteOn (channel (random), note (random), (juce::uint8) 0), at); break;
            case 4: case 5: midi.addEvent (juce::MidiMessage::noteOff (channel (random), note (random)), at); break;
            case 6: midi.addEvent (juce::MidiMessage::allNotesOff (channel (random)), at); break;
            case 7: midi.addEvent (juce::MidiMessage::allSoundOff (channel (random)), at); break;
            // The wheel value is 0 to 16256 in steps of 128.
            case 8: midi.addEvent (juce::MidiMessage::pitchWheel (channel (random), note (random) * 128), at); break;
            default: midi.addEvent (juce::MidiMessage::controllerEvent (channel (random), note (random), note (random)), at); break;
        }
    }
}

// Rejects NaN and infinities as well as values outside [low, high].
bool inRange (float v, float low, float high) { return std::isfinite (v) && v >= low && v <= high; }

// -1 is the accepted "no note" value for the input note, the voice notes and the trace entries.
void expectSaneFeed (const AnalysisFeed& feed, double rate, int latencySamples)
{
    const float note = feed.inputNote.load();
    EXPECT_TRUE (note == -1.0f || inRange (note, 0.0f, 140.0f)) << "inputNote " << note;
    EXPECT_TRUE (inRange (feed.detectedHz.load(), 0.0f, (float) rate * 0.5f)) << "detectedHz " << feed.detectedHz.load();
    EXPECT_TRUE (inRange (feed.inputLevel.load(), 0.0f, 8.0f)) << feed.inputLevel.load();
    EXPECT_TRUE (inRange (feed.outputLevelL.load(), 0.0f, 8.0f)) << feed.outputLevelL.load();
    EXPECT_TRUE (inRange (feed.outputLevelR.load(), 0.0f, 8.0f)) << feed.outputLevelR.load();
    // The reported latency must match the sample count, for example 480 samples at 48 kHz gives 10
    // ms.
    EXPECT_NEAR (feed.latencyMs.load(), latencySamples * 1000.0 / rate, 1.0e-3);
    EXPECT_TRUE (feed.heldNoteCount.load() >= 0 && feed.heldNoteCount.load() <= 128);
    for (int k = 0; k < lira::numVoices; ++k)
    {
        const float v = feed.voiceNote[(size_t) k].load();
        EXPECT_TRUE (v == -1.0f || inRange (v, -30.0f, 170.0f)) << "voiceNote " << k << " " << v;
        EXPECT_TRUE (inRange (feed.voiceLevel[(size_t) k].load(), 0.0f, 8.0f)) << "voiceLevel " << k;
    }
    // A negative slot means no trace column has been written yet, so the trace is not checked.
    const int slot = feed.newestTraceSlot();
    if (slot >= 0)
        for (int row = 0; row < AnalysisFeed::traceRows; ++row)
        {
            const float v = feed.pitchTrace[(size_t) row][(size_t) slot].load();
            EXPECT_TRUE (v == -1.0f || inRange (v, -30.0f, 170.0f)) << "trace row " << row << " " << v;
        }
    // The cast is needed because read() cannot be called on the const feed.
    const auto key = const_cast<AnalysisFeed&> (feed).keyResult.read();
    // -1 means no key; otherwise the key is one of 24 values, 0 to 23.
    EXPECT_TRUE (key.key >= -1 && key.key < 24);
    EXPECT_TRUE (std::isfinite (key.confidence) && std::isfinite (key.secondsListened));
}

void setLayout (LiraProcessor& processor, const Layout& layout)
{
    ASSERT_TRUE (processor.setBusesLayout (processor.layoutWith (juce::AudioChannelSet::canonicalChannelSet (layout.in),
                                                                 juce::AudioChannelSet::canonicalChannelSet (layout.out))));
}
} // namespace

class Stress : public ::testing::TestWithParam<Layout> {};

TEST_P (Stress, SurvivesHostileStreamsAndKeepsAnExactBypass)
{
    const auto layout = GetParam();
    LiraProcessor processor;
    setLayout (processor, layout);
    // The buffer needs room for both sides. For monoToStereo it holds 2 channels, and channel 1
    // starts as host garbage.
    const int channels = std::max (layout.in, layout.out);

    // The seed depends on the layout, so each layout gets its own stream that is the same on every
    // run.
    std::mt19937 random (0x11a5u + (unsigned) (layout.in * 10 + layout.out));
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto& parameters = processor.getParameters();

    // Re-prepares in the middle of the stream at rates from 8 kHz to 192 kHz; the announced block
    // size is sometimes smaller than the blocks that then arrive.
    const std::vector<std::pair<double, int>> prepares {
        { 48000.0, 512 }, { 8000.0, 64 }, { 192000.0, 4096 }, { 44100.0, 480 }, { 96000.0, 7 }, { 22050.0, 1 }, { 48000.0, 256 },
    };
    // Includes empty blocks and a 5000-sample block, which is larger than any announced size.
    const int sizes[] { 0, 1, 7, 64, 480, 4096, 5000 };
    std::vector<float> sung;

    // The buffer is made at its full 8192-sample size here, so the later setSize calls with
    // avoidReallocating only shrink or grow it within that storage.
    juce::AudioBuffer<float> buffer (channels, 8192);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    int64_t position = 0;
    int blockIndex = 0;

    for (const auto& [rate, announced] : prepares)
    {
        sung = sungTone (220.0, rate, (int) rate, 0.4f, 30.0);
        processor.setRateAndBufferSizeDetails (rate, announced);
        processor.prepareToPlay (rate, announced);
        // The latency must follow the new rate, and nothing earlier in the stream may change it.
        EXPECT_EQ (processor.getLatencySamples(), lira::latencySamplesAt (rate));

        // There are 7 prepares of 150 blocks each, 1050 blocks in all. blockIndex keeps counting
        // across prepares.
        for (int b = 0; b < 150; ++b, ++blockIndex)
        {
            const int n = sizes[(size_t) (random() % std::size (sizes))];
            // Blocks 0 to 8 get silence, 9 to 17 get the square, and so on. The cycle wraps after
            // 63 blocks.
            const auto input = (Input) ((blockIndex / 9) % (int) Input::count);

            // The host's side of the block: automation of every parameter, MIDI, key detection.
            for (auto* parameter : parameters)
                if (random() % 3 == 0)
                    parameter->setValue (unit (random));
            if (random() % 40 == 0)
                processor.getParameters()[47]->setValue (0.0f); // bypass back off now and then
            if (random() % 25 == 0)
            {
                // The flags are set from the test thread while processing is idle between blocks.
                processor.feed.keyDetectResetRequest.exchange (true);
                processor.feed.keyDetectActive.exchange (random() % 2 == 0);
            }
            // keepExistingContent is false and avoidReallocating is true, so the old samples are
            // dropped and fillInput overwrites all of them.
            buffer.setSize (channels, n, false, false, true);
            fillInput (input, buffer, layout.in, position, rate, random, sung);
            midi.clear();
            addMidiFlood (midi, n, random);
            position += n;

            {
                // The guard's scope holds only processBlock. Filling the input and building the
                // MIDI may allocate without failing the test.
                CountAllocations guard;
                processor.processBlock (buffer, midi);
                ASSERT_EQ (guard.count(), 0) << rate << " Hz, block " << b << " of " << n << " samples";
            }

            // Only output channels are checked. For monoToStereo both channels of the buffer are
            // checked.
            for (int ch = 0; ch < layout.out; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (inRange (buffer.getSample (ch, i), -8.0f, 8.0f))
                        << rate << " Hz, block " << b << " (" << n << " samples, input " << (int) input << "), channel " << ch
                        << ", sample " << i << ": " << buffer.getSample (ch, i);
            expectSaneFeed (processor.feed, rate, processor.getLatencySamples());
            // Stops at the first bad block so that one problem reports once instead of on every
            // later block.
            if (HasFailure())
                return;
        }
    }

    // After all that, bypass is still the input delayed by exactly the latency.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // Bypass is set by id after the random automation. The other parameters keep their last random
    // values.
    processor.setParameterValue ("bypass", 1.0f);
    const int latency = processor.getLatencySamples();
    const auto tone = sine (330.0, 48000.0, 48000, 0.5f);
    midi.clear();
    for (size_t start = 0; start + 512 <= tone.size(); start += 512)
    {
        buffer.setSize (channels, 512, false, false, true);
        for (int ch = 0; ch < layout.in; ++ch)
            buffer.copyFrom (ch, 0, tone.data() + start, 512);
        processor.processBlock (buffer, midi);
        // The first 24000 samples, half a second, are skipped. This lets the state from the switch
        // settle, and it keeps start + i - latency non-negative while latency is under 24000.
        if (start < 24000)
            continue;
        for (int ch = 0; ch < layout.out; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), tone[start + (size_t) i - (size_t) latency], 1.0e-5f)
                    << "channel " << ch << ", sample " << start + (size_t) i;
    }
}

// The lambda turns each layout's name into the test's suffix, for example
// Layouts/Stress.SurvivesHostileStreamsAndKeepsAnExactBypass/mono.
INSTANTIATE_TEST_SUITE_P (Layouts, Stress,
                          ::testing::Values (Layout { "mono", 1, 1 }, Layout { "stereo", 2, 2 }, Layout { "monoToStereo", 1, 2 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
