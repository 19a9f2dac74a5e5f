#pragma once

#include <vector>

namespace juce { class MidiBuffer; }

namespace lira::test
{
/** A short sung melody that stands in for a singer where speed is measured: A3, C4, E4, D4, each
    note held for the same time with vibrato. It repeats end to end, so noteAt() answers for any
    sample count. */
struct SungPhrase
{
    std::vector<int> notes;     // MIDI notes in the order they are sung
    int samplesPerNote = 0;
    std::vector<float> samples; // one pass through the notes, mono

    /** The MIDI note sung at this sample, counting from the start of the first pass. */
    int noteAt (long long sample) const noexcept;

    /** Copies the repeating phrase from sample `start` on into destination. */
    void read (long long start, float* destination, int numSamples) const noexcept;

    /** Adds the MIDI events that hold one note at each offset (in semitones) from the sung note, for
        the samples start to start + numSamples: note-ons at sample 0, and at every change of sung
        note the old notes off, then the new ones on. Event positions count from start. */
    void addHeldNotes (const std::vector<int>& offsets, long long start, int numSamples, juce::MidiBuffer& midi) const;
};

SungPhrase makeSungPhrase (double sampleRate, double secondsPerNote = 2.5);
} // namespace lira::test
