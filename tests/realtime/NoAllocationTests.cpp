#include "AllocationHook.h"
#include "model/HarmonyMode.h"
#include "support/MidiBytes.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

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
    LiraProcessor::ChordSourceInput chordSourceInput = LiraProcessor::ChordSourceInput::sidechainBus;
};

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
    const int channels = std::max (processor.getTotalNumInputChannels(), 2);

    const auto input = sungTone (220.0, 48000.0, 48000 * 3, 0.4f, 30.0);
    juce::AudioBuffer<float> buffer (channels, announced);
    juce::MidiBuffer midi, noMidi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 9);
    // SysEx from 64 to 1024 bytes between notes, then messages broken in every way a host could pass on.
    for (int k = 0; k < 16; ++k)
    {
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
            const int n = sizes[block % std::size (sizes)];
            if (position + n > (int) input.size())
                position = 0;
            buffer.setSize (channels, n, false, false, true);
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, input.data() + position, n);
            position += n;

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
    runner.runMono (sungTone (220.0, 48000.0, 24000));
    CountAllocations guard;
    runner.processor().reset();
    EXPECT_EQ (guard.count(), 0);
}

