#pragma once

#include <vector>

namespace lira::test
{
/** Synthetic singing: a harmonic glottal-style source with a per-vowel spectral tilt, vibrato
    and slow pitch and level wander, through a cascade of four formant resonators. Everything is
    seeded, so the same call gives the same samples. */
enum class Vowel
{
    u,
    o,
    a,
    e,
    i
};

const char* vowelName (Vowel vowel);

/** One sung note. A note with a glide starts at the previous note's pitch and slides to its own
    (legato, no rest between them); a note with a rest before it starts afresh. */
struct SungNote
{
    double hz = 220.0;
    Vowel vowel = Vowel::a;
    double seconds = 1.0;      // the note's whole length, glide included
    double glideSeconds = 0.0; // legato slide from the previous note; ignored after a rest
    double restBefore = 0.0;   // seconds of silence before the note
};

struct VoiceStyle
{
    double vibratoCents = 35.0;      // peak deviation once the vibrato has grown in
    double vibratoHz = 5.5;
    double vibratoIrregularity = 0.12; // relative wander of the vibrato's rate and depth
    double vibratoDelay = 0.15;      // seconds of straight tone before the vibrato grows in (over as long again)
    double driftCents = 4.0;         // slow random wander of the pitch around the note
    double shimmerDb = 0.5;          // slow random wander of the level
    float level = 0.2f;              // RMS of the steady voice
    double formantShiftSemitones = 0.0; // every formant and its bandwidth moved by this much: the same
                                        // vowel from a larger (below 0) or smaller (above 0) throat
    unsigned seed = 1;
};

/** Where a note lies in a take, in samples. */
struct NoteSpan
{
    int start = 0;    // note-on: the first sample of the note, glide included
    int glideEnd = 0; // the first sample at the note's own pitch
    int end = 0;      // one past the note's last sample
    double hz = 0.0;
    Vowel vowel = Vowel::a;
};

/** Synthetic audio with the pitch it was made with, sample by sample (0 where nothing sounds). */
struct SungTake
{
    std::vector<float> audio;
    std::vector<float> pitchHz;
    std::vector<NoteSpan> notes;
};

/** Sings the notes one after the other, followed by tailSeconds of silence. */
SungTake sing (const std::vector<SungNote>& notes, double sampleRate, const VoiceStyle& style = {}, double tailSeconds = 0.3);

/** A voice with neither vibrato nor wander: every period alike once the attack is over. */
VoiceStyle steadyVoice (unsigned seed = 1);

/** A pure sine note, with short fades, between leadSeconds of silence and tailSeconds of silence. */
SungTake pureTone (double hz, double seconds, double sampleRate, float amplitude = 0.3f,
                   double leadSeconds = 0.1, double tailSeconds = 0.3);
} // namespace lira::test
