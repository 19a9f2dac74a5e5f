/*
 * Builds a looping four-note sung phrase: makeSungPhrase renders each note as an equal-length
 * vibrato tone end to end, and the methods index that single pass modulo its length, so read,
 * noteAt and addHeldNotes agree at any sample position however far past the first pass.
 */
#include "support/SungPhrase.h"

#include "support/Signals.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lira::test
{
int SungPhrase::noteAt (long long sample) const noexcept
{
    // At 48 kHz and 2.5 s per note (120000 samples), sample 250000 is note index 2, MIDI 64.
    const auto noteIndex = (sample / samplesPerNote) % (long long) notes.size();
    return notes[(size_t) noteIndex];
}

void SungPhrase::read (long long start, float* destination, int numSamples) const noexcept
{
    const auto length = (long long) samples.size();
    for (int i = 0; i < numSamples; ++i)
        destination[i] = samples[(size_t) ((start + i) % length)];
}

void SungPhrase::addHeldNotes (const std::vector<int>& offsets, long long start, int numSamples, juce::MidiBuffer& midi) const
{
    constexpr int channel = 1;
    const auto end = start + numSamples;
    // Starts at the first note boundary at or after start: start 100 with 1000 samples per note
    // gives 1000.
    for (auto change = (start + samplesPerNote - 1) / samplesPerNote * samplesPerNote; change < end; change += samplesPerNote)
    {
        const int position = (int) (change - start);
        // Sample 0 has no earlier note to release.
        if (change > 0)
            for (int offset : offsets)
                midi.addEvent (juce::MidiMessage::noteOff (channel, noteAt (change - 1) + offset), position);
        for (int offset : offsets)
            midi.addEvent (juce::MidiMessage::noteOn (channel, noteAt (change) + offset, (juce::uint8) 100), position);
    }
}

SungPhrase makeSungPhrase (double sampleRate, double secondsPerNote)
{
    SungPhrase phrase;
    phrase.notes = { 57, 60, 64, 62 };
    // Truncated, so every note has exactly this many samples.
    phrase.samplesPerNote = (int) (sampleRate * secondsPerNote);
    for (int note : phrase.notes)
    {
        const auto tone = sungTone (noteToHz (note), sampleRate, phrase.samplesPerNote, 0.4f, 25.0, 5.5);
        phrase.samples.insert (phrase.samples.end(), tone.begin(), tone.end());
    }
    return phrase;
}
} // namespace lira::test
