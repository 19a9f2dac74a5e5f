/*
 * Builds a mono offline runner in which voice 1 alone sounds in MIDI mode, and renders a take
 * through it with MIDI notes held at the sung pitch plus an interval. The constructor fixes every
 * other parameter once. Each render sets only the timbre, re-prepares the processor and runs the
 * take's audio against the events that heldNotesFor builds.
 */
#include "HarmonyVoiceRig.h"

#include "model/HarmonyMode.h"
#include "model/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    test::OfflineRunner::Options monoRig()
    {
        test::OfflineRunner::Options options;
        options.sampleRate = HarmonyVoiceRig::sampleRate;
        options.blockSize = HarmonyVoiceRig::blockSize;
        options.inputChannels = 1;
        options.outputChannels = 1;
        return options;
    }

    // Equal-tempered note number with 440 Hz at 69, rounded to the nearest semitone. For example,
    // 233 Hz gives 69 + 12 * log2 (0.5295) = 57.99, which rounds to 58.
    int nearestMidiNote (double hz) { return (int) std::lround (69.0 + 12.0 * std::log2 (hz / 440.0)); }
} // namespace

HarmonyVoiceRig::HarmonyVoiceRig() : runner (monoRig())
{
    runner.set (ids::mode, choiceValueOf (HarmonyMode::midi));
    runner.set (ids::outmode, 1.0f);
    runner.set (ids::bypass, 0.0f);
    runner.set (ids::dbl, 0.0f);
    runner.set (ids::air, 0.0f);
    for (int k = 0; k < numVoices; ++k)
    {
        // Voice 0 is the only one switched on, so the output holds that voice and nothing else.
        runner.set (ids::voice (k, ids::on), k == 0 ? 1.0f : 0.0f);
        runner.set (ids::voice (k, ids::hum), 0.0f);
        runner.set (ids::voice (k, ids::solo), 0.0f);
        runner.set (ids::voice (k, ids::mute), 0.0f);
    }
    runner.set (ids::voice (0, ids::lvl), 0.0f);
    runner.set (ids::voice (0, ids::pan), 0.0f);
    runner.set (ids::voice (0, ids::del), 0.0f);
}

std::vector<float> HarmonyVoiceRig::render (const test::SungTake& take, int interval, float timbreSemitones)
{
    runner.set (ids::voice (0, ids::tim), timbreSemitones);
    // The timbre is set first and the processor is then prepared again, so state left by the
    // previous render is gone before this take runs.
    runner.processor().prepareToPlay (sampleRate, blockSize);
    return runner.runMono (take.audio, heldNotesFor (take, interval));
}

int HarmonyVoiceRig::latency()
{
    return runner.processor().getLatencySamples();
}

MidiEvents heldNotesFor (const test::SungTake& take, int interval)
{
    MidiEvents events;
    for (const auto& note : take.notes)
    {
        // Each note sounds at its own rounded semitone plus the interval, so interval 7 on a 220
        // Hz note (note 57) holds note 64.
        const int midiNote = nearestMidiNote (note.hz) + interval;
        events.emplace_back (note.start, juce::MidiMessage::noteOn (1, midiNote, (juce::uint8) 100));
        events.emplace_back (note.end, juce::MidiMessage::noteOff (1, midiNote));
    }
    // At equal positions a note-off sorts before a note-on. The stable sort keeps all other ties
    // in emitted order, so a note ending at 48000 and the next starting at 48000 give off, then
    // on.
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b)
                      { return a.first < b.first || (a.first == b.first && a.second.isNoteOff() && ! b.second.isNoteOff()); });
    return events;
}
} // namespace lira::quality
