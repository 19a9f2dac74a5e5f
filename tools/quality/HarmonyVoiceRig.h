#pragma once

#include "support/OfflineRunner.h"
#include "support/SungVowels.h"

#include <utility>
#include <vector>

namespace lira::quality
{
using MidiEvents = std::vector<std::pair<int, juce::MidiMessage>>;

/** LIRA set up to sound one harmony voice alone, at an exact interval: MIDI mode holds the sung
    note (rounded to a semitone) plus the interval during every sung note, only voice 1 sounds,
    at 0 dB, centred, with no delay, humanising, doubling or air, and no dry voice. Its timbre
    (formant move) is neutral unless a render asks for one.
    Build it on the message thread; render from one thread at a time. */
class HarmonyVoiceRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    HarmonyVoiceRig();

    /** The harmony voice's output for a take, starting afresh as after a new prepare, with the
        voice's timbre control at timbreSemitones (-6 to +6). */
    std::vector<float> render (const test::SungTake& take, int interval, float timbreSemitones = 0.0f);

    /** The processor's reported latency: output sample n carries input sample n - latency. */
    int latency();

private:
    test::OfflineRunner runner;
};

/** Note-on at each note's first sample and note-off at its end; between legato notes the
    note-off comes first, so only one note is ever held. */
MidiEvents heldNotesFor (const test::SungTake& take, int interval);
} // namespace lira::quality
