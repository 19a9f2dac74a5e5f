#pragma once

#include <vector>

namespace lira::test
{
/** Simple accompaniment instruments, made of decaying partials: a piano-like struck string, a
    guitar-like plucked string and a plucked bass. Deterministic, no randomness at all. */
enum class BandInstrument
{
    piano,
    guitar,
    bass
};

struct BandNote
{
    double midiNote = 60.0;
    double start = 0.0;   // seconds
    double seconds = 1.0; // until the key (or the string) is released; the release fades over 60 ms
    float level = 0.1f;   // peak amplitude of the first partial
    BandInstrument instrument = BandInstrument::piano;
};

/** Adds every note into out (sized by the caller; notes running past its end are cut). */
void playBand (const std::vector<BandNote>& notes, double sampleRate, std::vector<float>& out);
} // namespace lira::test
