/*
 * Synthesizes a test signal in a given key: a chord progression cycled turn after turn, or one
 * held tonic chord, played by an organ-like band under a synthetic voice singing chord tones,
 * either part optional. keyPiece walks chord by chord through a preallocated buffer, and both
 * helpers add into it rather than overwrite, so band and voice sum. Pitches are built from scale
 * degrees and folded into fixed octave windows by placeInOctave.
 */
#include "support/KeyPieces.h"

#include "support/Signals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lira::test
{
namespace
{
    constexpr double twoPi = 6.283185307179586;
    constexpr std::array<int, 7> majorScale { 0, 2, 4, 5, 7, 9, 11 };
    constexpr std::array<int, 7> harmonicMinorScale { 0, 2, 3, 5, 7, 8, 11 };

    struct Chord
    {
        int degree;
        double beats;
    };

    // Tonic first and long, so the opening chord is the tonic; then the usual cadential moves.
    constexpr std::array<Chord, 8> majorProgression { { { 0, 2 }, { 3, 1 }, { 4, 1 }, { 0, 1 }, { 5, 1 }, { 1, 1 }, { 4, 1 }, { 0, 1 } } };
    // Same as the major turn except that the sixth chord is degree 3 instead of 1; each turn lasts
    // 9 beats, so 9 seconds at one second a beat.
    constexpr std::array<Chord, 8> minorProgression { { { 0, 2 }, { 3, 1 }, { 4, 1 }, { 0, 1 }, { 5, 1 }, { 3, 1 }, { 4, 1 }, { 0, 1 } } };
    constexpr double beatSeconds = 1.0;

    /** A few harmonics falling as 1/h, with 10 ms ramps at both ends so note changes do not click. */
    void addOrganTone (std::vector<float>& out, double note, double detuneCents, double sampleRate,
                       int start, int length, float amplitude)
    {
        const double f0 = noteToHz (note + detuneCents / 100.0);
        const int ramp = (int) (0.01 * sampleRate);
        const int end = std::min ((int) out.size(), start + length);
        // Harmonics stop at the sixth or below 0.45 of the sample rate, whichever comes first,
        // keeping them under Nyquist.
        for (int h = 1; h <= 6 && h * f0 < 0.45 * sampleRate; ++h)
        {
            const double step = twoPi * h * f0 / sampleRate;
            for (int i = start; i < end; ++i)
            {
                const int t = i - start;
                // Rises over the first ramp samples and falls over the last ramp samples of
                // length, even when end cuts the note short.
                const double envelope = std::min ({ 1.0, (double) t / ramp, (double) (length - t) / ramp });
                out[(size_t) i] += (float) (amplitude / h * envelope * std::sin (step * t));
            }
        }
    }

    void addSungNote (std::vector<float>& out, double note, double detuneCents, double sampleRate, int start, int length)
    {
        const auto tone = sungTone (noteToHz (note + detuneCents / 100.0), sampleRate, length, 0.25f, 15.0, 5.5);
        const int ramp = (int) (0.01 * sampleRate);
        // Only a release ramp is applied here, and writing stops at the buffer's end.
        for (int t = 0; t < length && start + t < (int) out.size(); ++t)
            out[(size_t) (start + t)] += tone[(size_t) t] * (float) std::min (1.0, (double) (length - t) / ramp);
    }

    /** The note in [low, low + 12) with this pitch class. */
    int placeInOctave (int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }
} // namespace

std::vector<float> keyPiece (const PieceOptions& o)
{
    const bool minor = o.key >= 12;
    const int tonic = o.key % 12;
    const auto& scale = minor ? harmonicMinorScale : majorScale;
    // Degrees past 6 wrap into the next octave, e.g. degree 9 gives tonic + scale[2] + 12; degrees
    // here are never negative.
    const auto scaleNote = [&] (int degree) { return tonic + scale[(size_t) (degree % 7)] + 12 * (degree / 7); };

    const int total = (int) (o.seconds * o.sampleRate);
    std::vector<float> out ((size_t) total, 0.0f);

    int start = 0;
    for (int c = 0; start < total; ++c)
    {
        // With sustainedTonic one chord spans the whole piece, so the loop runs once.
        const Chord chord = o.sustainedTonic ? Chord { 0, o.seconds / beatSeconds }
                                             : (minor ? minorProgression : majorProgression)[(size_t) c % 8];
        // Clipping to total - start keeps the last chord inside the buffer and lets start reach
        // total.
        const int length = std::min (total - start, (int) (chord.beats * beatSeconds * o.sampleRate));

        if (o.band)
        {
            // Bass root in [36, 48), e.g. pitch class 3 lands on 39. The triad sits in [55, 67) at
            // half the amplitude. In minor, the V triad takes the raised seventh from the harmonic
            // scale.
            addOrganTone (out, placeInOctave (scaleNote (chord.degree), 36), o.detuneCents, o.sampleRate, start, length, 0.12f);
            for (int step : { 0, 2, 4 })
                addOrganTone (out, placeInOctave (scaleNote (chord.degree + step), 55), o.detuneCents, o.sampleRate, start, length, 0.06f);
        }

        if (o.voice)
        {
            if (o.sustainedTonic)
            {
                // The voice holds the fifth of the key, degree 4, in [64, 76).
                addSungNote (out, placeInOctave (scaleNote (4), 64), o.detuneCents, o.sampleRate, start, length);
            }
            else
            {
                // Two melody notes a beat: chord tones with a passing tone, in the singer's middle octave.
                const int noteLength = (int) (0.5 * beatSeconds * o.sampleRate);
                constexpr std::array<int, 4> pattern { 0, 2, 4, 1 };
                // n restarts with each chord, so every chord opens on its root; a 2-beat chord
                // gets all four pattern notes, a 1-beat chord only root and third, and the last
                // note is cut to fit.
                for (int n = 0; n * noteLength < length; ++n)
                {
                    const int note = placeInOctave (scaleNote (chord.degree + pattern[(size_t) n % 4]), 60);
                    addSungNote (out, note, o.detuneCents, o.sampleRate, start + n * noteLength,
                                 std::min (noteLength, length - n * noteLength));
                }
            }
        }
        start += length;
    }
    return out;
}
} // namespace lira::test
