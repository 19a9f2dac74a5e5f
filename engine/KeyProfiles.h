#pragma once

#include <array>
#include <cmath>

namespace lira::keys
{
/** Keys and triads share one index: 0..11 major with tonic C..B, 12..23 minor with tonic index - 12. */
constexpr int numKeys = 24;
constexpr int numPitchClasses = 12;

using Chroma = std::array<double, numPitchClasses>;
using KeyTemplates = std::array<Chroma, numKeys>;

inline bool isMinor (int index) noexcept { return index >= numPitchClasses; }

/** C = 0 .. B = 11 for any MIDI note, negative ones included. */
inline int pitchClassOf (int note) noexcept { return ((note % numPitchClasses) + numPitchClasses) % numPitchClasses; }

/** The MIDI note (fractional) a frequency sounds, with A4 tuned tuningCents away from 440 Hz. */
inline double tunedNote (double hz, double tuningCents) noexcept { return 12.0 * std::log2 (hz / 440.0) + 69.0 - tuningCents / 100.0; }
inline int tonicOf (int index) noexcept { return index % numPitchClasses; }

/** A copy summing to 1, or the values unchanged when they are all (nearly) zero. */
inline Chroma normalised (Chroma values) noexcept
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    if (sum > 1e-12)
        for (auto& v : values)
            v /= sum;
    return values;
}

/** The key that shares this key's notes: A minor for C major and back. */
int relativeKey (int key) noexcept;

/** Each key's profile, centred and of unit length, rotated so its tonic sits on the key's tonic.
    The profile averages the Krumhansl-Kessler probe-tone ratings with Temperley's, each scaled to
    its tonic value, which is steadier on short excerpts than either alone. */
KeyTemplates buildKeyTemplates() noexcept;

/** How strongly hearing this triad speaks for this key: its own tonic, subdominant and dominant
    count for it, chords foreign to the key against it. */
double chordKeyWeight (int key, int chord) noexcept;
} // namespace lira::keys
