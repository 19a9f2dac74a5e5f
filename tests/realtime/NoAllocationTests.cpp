/*
 * Checks with the CountAllocations hook that audio-thread work allocates nothing once prepared.
 * The calls covered are LiraProcessor::processBlock across input layouts, settings scenes, odd
 * block sizes and crafted MIDI, the processor's reset, and ChordFollower's push and reset.
 * Settings, buffer sizing and input copying happen outside each guard, so only the call under test
 * is counted. A first test checks that the hook itself sees new, malloc and a vector's buffer.
 */
#include "AllocationHook.h"
#include "engine/ChordFollower.h"
#include "model/HarmonyMode.h"
#include "support/MidiBytes.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lira;
using namespace lira::test;

namespace
{
void* volatile escaped = nullptr; // keeps the compiler from removing the allocations below
}

TEST (AllocationHook, SeesNewAndMalloc)
{
    CountAllocations guard;
    escaped = new int (3);
    delete static_cast<int*> (escaped);
    escaped = std::malloc (64);
    std::free (escaped);
    escaped = std::vector<float> (10).data();
    // The three allocations are the int, the 64 bytes and the ten floats; the delete and the free
    // are not counted.
    EXPECT_EQ (guard.count(), 3);
}

namespace
{
/** Settings that reach every path of the block: each is applied between blocks, outside the guard. */
struct Scene
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    bool detectKey = false;
};

// Scenes run in order on one runner and nothing is undone between them, so each starts from the
// settings the earlier ones left. The key-detector scene, for example, still has mode 0 and voice
// 1 soloed.
const std::vector<Scene> scenes {
    { "defaults", {} },
    { "all voices, doubling and air", { { "v2_on", 1.0f }, { "v3_on", 1.0f }, { "dbl", 0.5f }, { "air", 0.9f }, { "glide", 0.0f } } },
    { "chords", { { "mode", choiceValueOf (HarmonyMode::chord) }, { "v0_tim", 4.0f }, { "v1_tim", -5.0f } } },
    { "midi", { { "mode", choiceValueOf (HarmonyMode::midi) } } },
    { "solo and harmonies only", { { "mode", 0.0f }, { "v1_solo", 1.0f }, { "outmode", 1.0f } } },
    { "bypassed with the key detector", { { "bypass", 1.0f } }, true },
    { "following the chord source", { { "bypass", 0.0f }, { "mode", choiceValueOf (HarmonyMode::chord) }, { "chFollow", 1.0f } } },
};

/** The main input's channels and the chord source's, on its bus or on the standalone's second input. */
struct Inputs
{
    int main, chords;
    // Defaults to the sidechain bus; only the last parameter set uses the standalone's second
    // input channel.
    LiraProcessor::ChordSourceInput chordSourceInput = LiraProcessor::ChordSourceInput::sidechainBus;
};

// Lets gtest print the parameter in failure messages.
std::ostream& operator<< (std::ostream& os, const Inputs& in)
{
    return os << in.main << " in, " << in.chords << " chord channel(s)"
              << (in.chordSourceInput == LiraProcessor::ChordSourceInput::secondInputChannel ? ", standalone" : "");
}
} // namespace

class NoAllocation : public ::testing::TestWithParam<Inputs> {};

TEST_P (NoAllocation, ProcessBlockNeverAllocatesAfterPrepare)
{
    const auto inputs = GetParam();
    constexpr int announced = 512;
    OfflineRunner runner ({ 48000.0, announced, inputs.main, 2, inputs.chords, inputs.chordSourceInput });
    auto& processor = runner.processor();
    // The buffer has at least two channels, even for a mono layout.
    const int channels = std::max (processor.getTotalNumInputChannels(), 2);

    const auto input = sungTone (220.0, 48000.0, 48000 * 3, 0.4f, 30.0);
    juce::AudioBuffer<float> buffer (channels, announced);
    // midi goes to every fifth block and noMidi to the rest, so both paths run under the guard.
    juce::MidiBuffer midi, noMidi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 9);
    // SysEx from 64 to 1024 bytes between notes, then messages broken in every way a host could pass on.
    for (int k = 0; k < 16; ++k)
    {
        // 64 << (k % 5) cycles through 64, 128, 256, 512 and 1024 bytes.
        midi.addEvent (sysEx (64 << (k % 5)), 10 + k);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k, (juce::uint8) 90), 10 + k);
    }
    for (const auto& bytes : malformedMessages())
        appendRawEvent (midi, bytes, 30);

    // Block sizes within the announced one, odd ones included.
    const int sizes[] { 512, 1, 17, 511, 256, 512, 333 };
    int position = 0, block = 0;
    for (const auto& scene : scenes)
    {
        for (const auto& [id, value] : scene.settings)
            runner.set (id, value);
        if (scene.detectKey)
        {
            processor.feed.keyDetectResetRequest.store (true);
            processor.feed.keyDetectActive.store (true);
        }

        for (int i = 0; i < 40; ++i, ++block)
        {
            // block keeps counting across scenes, so the size cycle carries on rather than
            // restarting with each scene.
            const int n = sizes[(size_t) block % std::size (sizes)];
            // Wraps to the start of the tone rather than reading past its end.
            if (position + n > (int) input.size())
                position = 0;
            // With avoidReallocating set, and before the guard, resizing within 512 samples stays
            // out of the count.
            buffer.setSize (channels, n, false, false, true);
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, input.data() + position, n);
            position += n;

            // A fresh guard per block resets the count, so each block is judged alone.
            CountAllocations guard;
            processor.processBlock (buffer, i % 5 == 0 ? midi : noMidi);
            ASSERT_EQ (guard.count(), 0) << scene.name << ", block " << i << " of " << n << " samples";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Inputs, NoAllocation,
                          ::testing::Values (Inputs { 1, 0 }, Inputs { 2, 0 }, Inputs { 1, 2 }, Inputs { 2, 1 },
                                             Inputs { 2, 0, LiraProcessor::ChordSourceInput::secondInputChannel }));

TEST (NoAllocationOnReset, ResetAllocatesNothing)
{
    // Some hosts restart processing from their audio thread.
    OfflineRunner runner;
    // 24000 samples of tone are run first, so the reset has processing state to clear.
    runner.runMono (sungTone (220.0, 48000.0, 24000));
    CountAllocations guard;
    runner.processor().reset();
    EXPECT_EQ (guard.count(), 0);
}


TEST (NoAllocationInTheChordFollower, PushAndResetAllocateNothingAfterPrepare)
{
    ChordFollower follower;
    follower.prepare (48000.0);
    // Chords to analyse, silence to hold through, and samples no filter should see.
    auto input = sungTone (196.0, 48000.0, 48000);
    const auto fifth = sungTone (293.7, 48000.0, 48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] += fifth[i];
    // 24000 zeros follow the two summed tones, and a NaN and an infinity are planted at samples
    // 100 and 200.
    input.resize (input.size() + 24000, 0.0f);
    input[100] = std::numeric_limits<float>::quiet_NaN();
    input[200] = std::numeric_limits<float>::infinity();

    const int sizes[] { 1, 17, 64, 511, 4096, 8192 };
    size_t position = 0;
    for (int block = 0; position < input.size(); ++block)
    {
        // The last block is cut to what remains, so the loop ends exactly at the input's end.
        const int n = (int) std::min<size_t> ((size_t) sizes[(size_t) block % std::size (sizes)], input.size() - position);
        CountAllocations guard;
        follower.push (input.data() + position, n);
        ASSERT_EQ (guard.count(), 0) << "block " << block << " of " << n << " samples";
        position += (size_t) n;
    }
    // Shows that the pushes really analysed frames, so the zero counts do not come from an empty
    // run.
    EXPECT_GT (follower.getFramesAnalysed(), 0);

    CountAllocations guard;
    follower.reset();
    EXPECT_EQ (guard.count(), 0);
}
