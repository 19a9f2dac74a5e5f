#include "support/PlayedChords.h"

#include "model/HarmonyTables.h"
#include "support/BandSynth.h"
#include "support/Signals.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace lira::test
{
namespace
{
    constexpr std::array<int, 6> openStrings { 40, 45, 50, 55, 59, 64 }; // E2 A2 D3 G3 B3 E4
    constexpr int x = -1;                                                 // a string not played
    constexpr double pi = juce::MathConstants<double>::pi;
    using Frets = std::array<int, 6>;

    /** A fingering: frets above the barre (or the nut) and the pitch class it is the root of when the
        barre is at the nut. Open-only shapes cannot move up the neck. */
    struct Fingering
    {
        int type;
        int openRoot;
        Frets frets;
        bool movable;
    };

    const std::vector<Fingering>& fingerings()
    {
        static const std::vector<Fingering> all {
            // E shape: root on the low E string.
            { 0, 4, { 0, 2, 2, 1, 0, 0 }, true }, { 1, 4, { 0, 2, 2, 0, 0, 0 }, true },
            { 2, 4, { 0, 2, 0, 1, 0, 0 }, true }, { 3, 4, { 0, x, 1, 1, 0, x }, true },
            { 4, 4, { 0, 2, 0, 0, 0, 0 }, true }, { 5, 4, { 0, 2, 2, 2, 0, 0 }, true },
            { 6, 4, { 0, 2, 4, 4, 0, 0 }, true }, { 7, 4, { 0, 1, 2, 0, x, x }, true },
            // A shape: root on the A string.
            { 0, 9, { x, 0, 2, 2, 2, 0 }, true }, { 1, 9, { x, 0, 2, 2, 1, 0 }, true },
            { 2, 9, { x, 0, 2, 0, 2, 0 }, true }, { 3, 9, { x, 0, 2, 1, 2, 0 }, true },
            { 4, 9, { x, 0, 2, 0, 1, 0 }, true }, { 5, 9, { x, 0, 2, 2, 3, 0 }, true },
            { 6, 9, { x, 0, 2, 2, 0, 0 }, true }, { 7, 9, { x, 0, 1, 2, 1, x }, true },
            // D shape: root on the D string, the top four strings.
            { 0, 2, { x, x, 0, 2, 3, 2 }, true }, { 1, 2, { x, x, 0, 2, 3, 1 }, true },
            { 2, 2, { x, x, 0, 2, 1, 2 }, true }, { 3, 2, { x, x, 0, 2, 2, 2 }, true },
            { 4, 2, { x, x, 0, 2, 1, 1 }, true }, { 5, 2, { x, x, 0, 2, 3, 3 }, true },
            { 6, 2, { x, x, 0, 2, 3, 0 }, true }, { 7, 2, { x, x, 0, 1, 3, 1 }, true },
            // Open chords only played at the nut, slash chords among them.
            { 0, 0, { x, 3, 2, 0, 1, 0 }, false }, { 2, 0, { x, 3, 2, 3, 1, 0 }, false },
            { 3, 0, { x, 3, 2, 0, 0, 0 }, false }, { 0, 7, { 3, 2, 0, 0, 0, 3 }, false },
            { 2, 7, { 3, 2, 0, 0, 0, 1 }, false }, { 0, 0, { 0, 3, 2, 0, 1, 0 }, false },   // C/E
            { 0, 7, { x, 2, 0, 0, 0, 3 }, false }, { 0, 2, { 2, x, 0, 2, 3, 2 }, false },   // G/B, D/F#
            { 1, 9, { x, 3, 2, 2, 1, 0 }, false }, { 1, 4, { 3, 2, 2, 0, 0, 0 }, false },   // Am/C, Em/G
        };
        return all;
    }

    std::vector<int> chordTones (int root, int type)
    {
        const auto& chord = harmony::chordAt (type);
        std::vector<int> tones;
        for (int t = 0; t < chord.toneCount; ++t)
            tones.push_back ((root + chord.tones[(size_t) t]) % 12);
        return tones;
    }

    /** The smallest note at or above `from` with this pitch class. */
    int noteAtOrAbove (int from, int pitchClass) { return from + (((pitchClass - from) % 12) + 12) % 12; }
} // namespace

void pluckString (std::vector<float>& out, double sampleRate, double midiNote, double start, double stop,
                  float level, unsigned seed, double toneCorner)
{
    const double f0 = noteToHz (midiNote);
    const double loopDelay = sampleRate / f0; // the averaging filter adds half a sample, the all-pass the rest
    const int length = std::max (2, (int) std::floor (loopDelay - 0.6));
    const double fraction = loopDelay - 0.5 - length;
    const double allpass = (1.0 - fraction) / (1.0 + fraction);

    const double ringSeconds = std::clamp (3.0 * std::sqrt (110.0 / f0), 0.8, 4.0);
    const double ringing = std::pow (10.0, -3.0 / (ringSeconds * f0));
    const double damped = std::pow (10.0, -3.0 / (0.05 * f0));

    // The excitation: noise, darker for softer plucks, combed by where the pick meets the string.
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> ring ((size_t) length);
    const double darkness = 0.2 + 0.5 * random() / (double) random.max();
    double smoothed = 0.0;
    for (auto& v : ring)
        v = smoothed = (1.0 - darkness) * noise (random) + darkness * smoothed;
    if (toneCorner > 0.0)
    {
        // A one-pole low-pass run round the loop until it settles, so the period stays seamless; the mean
        // it leaves is taken out, as a string has no offset to ring.
        const double pole = std::exp (-2.0 * pi * toneCorner * f0 / sampleRate);
        const std::vector<double> flat (ring);
        double y = 0.0, mean = 0.0;
        for (int pass = 0; pass < 4; ++pass)
            for (int i = 0; i < length; ++i)
                y = ring[(size_t) i] = pole * y + (1.0 - pole) * flat[(size_t) i];
        for (double v : ring)
            mean += v;
        for (auto& v : ring)
            v -= mean / length;
    }
    const int pick = std::max (1, (int) (length * (0.1 + 0.15 * random() / (double) random.max())));
    std::vector<double> combed (ring);
    for (int i = 0; i < length; ++i)
        combed[(size_t) i] -= ring[(size_t) ((i - pick + length) % length)];
    double sumSquares = 0.0;
    for (double v : combed)
        sumSquares += v * v;
    const double gain = level / std::sqrt (sumSquares / length + 1e-12);
    for (int i = 0; i < length; ++i)
        ring[(size_t) i] = gain * combed[(size_t) i];

    const int first = (int) std::lround (start * sampleRate);
    const int stopAt = (int) std::lround (stop * sampleRate);
    const int last = std::min ((int) out.size(), stopAt + (int) (0.25 * sampleRate));
    double previous = 0.0, allpassIn = 0.0, allpassOut = 0.0;
    int index = 0;
    for (int n = std::max (0, first); n < last; ++n)
    {
        const double delayed = ring[(size_t) index];
        const double averaged = 0.5 * (delayed + previous);
        previous = delayed;
        const double shifted = allpass * averaged + allpassIn - allpass * allpassOut;
        allpassIn = averaged;
        allpassOut = shifted;
        ring[(size_t) index] = (n < stopAt ? ringing : damped) * shifted;
        index = index + 1 < length ? index + 1 : 0;
        out[(size_t) n] += (float) delayed;
    }
}

std::vector<int> guitarVoicing (int root, int type, int variant)
{
    std::vector<std::vector<int>> found;
    for (const auto& f : fingerings())
    {
        if (f.type != type)
            continue;
        const int barre = ((root - f.openRoot) % 12 + 12) % 12;
        if ((! f.movable && barre != 0) || barre > 9)
            continue;
        std::vector<int> notes;
        for (size_t s = 0; s < openStrings.size(); ++s)
            notes.push_back (f.frets[s] == x ? -1 : openStrings[s] + barre + f.frets[s]);
        found.push_back (notes);
    }
    return found[(size_t) (((variant % (int) found.size()) + (int) found.size()) % (int) found.size())];
}

std::vector<int> pianoVoicing (int root, int type, int inversion, bool bassFromInversion)
{
    const auto tones = chordTones (root, type);
    const int count = (int) tones.size();
    std::vector<int> notes;
    int note = 52;
    for (int t = 0; t < count; ++t)
        notes.push_back (note = noteAtOrAbove (note + (t > 0 ? 1 : 0), tones[(size_t) ((inversion % count + t) % count)]));
    const int bassPitchClass = bassFromInversion ? notes.front() % 12 : root;
    notes.insert (notes.begin(), noteAtOrAbove (36, bassPitchClass));
    return notes;
}

std::vector<bool> strummedStrings (const std::vector<int>& notes, bool down)
{
    std::vector<bool> struck (notes.size(), false);
    int left = down ? (int) notes.size() : 4;
    for (size_t i = notes.size(); i-- > 0 && left > 0;)
        if (notes[i] >= 0)
        {
            struck[i] = true;
            --left;
        }
    return struck;
}

std::vector<StruckNote> strum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                               const std::vector<double>& stops, double spread, bool down, float level, unsigned seed,
                               double toneCorner)
{
    const auto hit = strummedStrings (notes, down);
    std::vector<size_t> played; // string indices in the order the pick meets them
    for (size_t i = 0; i < notes.size(); ++i)
        if (hit[i])
            played.push_back (i);
    if (! down)
        std::reverse (played.begin(), played.end()); // an up strum meets the highest string first
    const double step = played.size() > 1 ? spread / (double) (played.size() - 1) : 0.0;
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> loudness (0.7, 1.0);
    std::vector<StruckNote> struck;
    for (size_t s = 0; s < played.size(); ++s)
    {
        const size_t string = played[s];
        struck.push_back ({ start + step * (double) s, notes[string], stops[string], (float) (level * loudness (random)) });
        pluckString (out, sampleRate, notes[string], struck.back().time, stops[string], struck.back().level,
                     seed * 7919u + (unsigned) s, toneCorner);
    }
    return struck;
}

std::vector<StruckNote> strum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                               double stop, double spread, bool down, float level, unsigned seed, double toneCorner)
{
    return strum (out, sampleRate, notes, start, std::vector<double> (notes.size(), stop), spread, down, level, seed,
                  toneCorner);
}

void mutedStrum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                 float level, unsigned seed)
{
    // The strings ring for a few milliseconds under the hand, over the click of the pick.
    strum (out, sampleRate, notes, start, start + 0.004, 0.012, true, level, seed);
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    const int first = (int) std::lround (start * sampleRate), length = (int) (0.015 * sampleRate);
    double smoothed = 0.0;
    for (int n = 0; n < length && first + n < (int) out.size(); ++n)
    {
        smoothed = 0.6 * smoothed + 0.4 * noise (random);
        out[(size_t) (first + n)] += (float) (level * smoothed * std::exp (-n / (0.004 * sampleRate)));
    }
}

void pianoChord (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start, double stop,
                 float level)
{
    std::vector<BandNote> struck;
    for (int note : notes)
        struck.push_back ({ (double) note, start, stop - start, level, BandInstrument::piano });
    playBand (struck, sampleRate, out);
}

bool namesPlayedChord (int root, int type, const PlayedSpan& played)
{
    if (played.rest() || root < 0 || type < 0)
        return false;
    const auto setOf = [] (int r, int t)
    {
        unsigned set = 0;
        for (int tone : chordTones (r, t))
            set |= 1u << tone;
        return set;
    };
    const unsigned written = setOf (played.root, played.type);
    if (setOf (root, type) != written)
        return false;
    // Among the names of this set, the bass note picks the one it is the root of, if any.
    bool bassIsSomeRoot = false;
    for (int r = 0; r < 12; ++r)
        for (int t = 0; t < (int) harmony::chords.size(); ++t)
            bassIsSomeRoot = bassIsSomeRoot || (r == played.bassPitchClass && setOf (r, t) == written);
    return ! bassIsSomeRoot || root == played.bassPitchClass;
}

PlayedTake playProgression (Playing playing, int chords, double sampleRate, unsigned seed, std::optional<double> toneCorner)
{
    std::mt19937 random (seed);
    const auto uniform = [&random] (double lo, double hi) { return std::uniform_real_distribution<double> (lo, hi) (random); };
    const auto chance = [&] (double p) { return uniform (0.0, 1.0) < p; };
    const auto anyOf = [&random] (int n) { return (int) (random() % (unsigned) n); };

    // The written progression: chords and rests with their lengths in seconds.
    struct Written
    {
        int root, type;
        double seconds, beat;
    };
    std::vector<Written> written;
    int type = anyOf (8), root = -1;
    double beat = 60.0 / uniform (70.0, 160.0);
    int untilTempoChange = 2 + anyOf (4);
    for (int c = 0; c < chords; ++c)
    {
        if (--untilTempoChange < 0)
        {
            beat = 60.0 / uniform (70.0, 160.0);
            untilTempoChange = 2 + anyOf (4);
        }
        int next = anyOf (12);
        while (next == root)
            next = anyOf (12);
        root = next;
        written.push_back ({ root, type, (1 + anyOf (4)) * beat, beat });
        type = (type + 1) % 8;
        if (c > 0 && c + 1 < chords && chance (0.12))
            written.push_back ({ -1, -1, (1 + anyOf (2)) * beat, beat });
    }

    double total = 0.4 + 1.0;
    for (const auto& w : written)
        total += w.seconds;
    PlayedTake take;
    take.samples.assign ((size_t) (total * sampleRate), 0.0f);
    auto& out = take.samples;
    const float gain = (float) std::pow (10.0, uniform (-14.0, 0.0) / 20.0); // how loud the source comes in
    // Each take's guitar has a tone of its own, from warm (plucked with a finger: the partials fall about as
    // the harmonic number, as a plucked string's force on the bridge does) to bright (a hard pick: the low
    // partials start alike, the fundamental often weaker than its overtones). Drawn apart from the
    // progression, so the same seed plays the same chords on any tone.
    std::mt19937 toneRandom (seed ^ 0x9e3779b9u);
    const double drawnTone = 0.5 * std::pow (8.0, std::uniform_real_distribution<double> (0.0, 1.0) (toneRandom));
    const double tone = toneCorner.value_or (drawnTone);

    double t = 0.4;
    for (size_t w = 0; w < written.size(); ++w)
    {
        const Written& chord = written[w];
        const double end = t + chord.seconds;
        if (chord.root < 0)
        {
            take.spans.push_back ({ t, end, -1, -1, -1, {}, {} });
            t = end;
            continue;
        }
        // The hand leaves the strings (or the keys) a moment before the next chord or rest.
        const double release = end - uniform (0.0, 0.03);
        const double onset = t + uniform (0.0, 0.01);
        int bass = chord.root;
        std::vector<StruckNote> struck;
        std::vector<double> muted;
        const auto strike = [&struck] (double time, const std::vector<int>& notes, double stop, float level)
        {
            for (int note : notes)
                if (note >= 0)
                    struck.push_back ({ time, note, stop, level });
        };
        const unsigned noteSeed = seed * 131u + (unsigned) w * 17u;

        if (playing == Playing::piano)
        {
            const auto& tones = harmony::chordAt (chord.type);
            const auto notes = pianoVoicing (chord.root, chord.type, anyOf (tones.toneCount), chance (0.3));
            bass = notes.front() % 12;
            const float level = gain * (float) uniform (0.05, 0.09);
            double strikeAt = onset;
            // Long chords are sometimes struck again half way.
            if (chord.seconds >= 4 * chord.beat - 1e-9 && chance (0.5))
            {
                pianoChord (out, sampleRate, notes, strikeAt, onset + 2 * chord.beat, level);
                strike (strikeAt, notes, onset + 2 * chord.beat, level);
                strikeAt = onset + 2 * chord.beat;
            }
            pianoChord (out, sampleRate, notes, strikeAt, release, level);
            strike (strikeAt, notes, release, level);
        }
        else
        {
            const auto notes = guitarVoicing (chord.root, chord.type, anyOf (8));
            for (int n : notes)
                if (n >= 0)
                {
                    bass = n % 12;
                    break;
                }

            if (playing == Playing::strum)
            {
                // Eighths: a down strum on the first; downs on later beats, ups between, some muted.
                const int eighths = (int) std::lround (2.0 * chord.seconds / chord.beat);
                struct Stroke
                {
                    double time;
                    int kind; // 0 down, 1 up, 2 muted
                };
                std::vector<Stroke> strokes { { onset, 0 } };
                for (int e = 1; e < eighths; ++e)
                {
                    const double time = t + e * 0.5 * chord.beat + uniform (-0.008, 0.008);
                    if (e % 2 == 0)
                    {
                        if (chance (0.2))
                            strokes.push_back ({ time, 2 });
                        else if (chance (0.6))
                            strokes.push_back ({ time, 0 });
                    }
                    else if (chance (0.35))
                    {
                        strokes.push_back ({ time, 1 });
                    }
                }
                for (size_t s = 0; s < strokes.size(); ++s)
                {
                    const unsigned strokeSeed = noteSeed + (unsigned) s * 1013u;
                    if (strokes[s].kind == 2)
                    {
                        mutedStrum (out, sampleRate, notes, strokes[s].time, gain * 0.2f, strokeSeed);
                        muted.push_back (strokes[s].time);
                        continue; // muted strings only click
                    }
                    // A string rings until the pick meets it again or the fretting hand mutes it: an up
                    // strum leaves the low strings of the strum before ringing.
                    const bool down = strokes[s].kind == 0;
                    std::vector<double> stops (notes.size(), release);
                    for (size_t string = 0; string < notes.size(); ++string)
                        for (size_t later = s + 1; later < strokes.size(); ++later)
                            if (strokes[later].kind == 2 || strummedStrings (notes, strokes[later].kind == 0)[string])
                            {
                                stops[string] = strokes[later].time;
                                break;
                            }
                    for (const auto& note : strum (out, sampleRate, notes, strokes[s].time, stops, uniform (0.010, 0.040),
                                                   down, gain * (down ? 0.22f : 0.14f), strokeSeed, tone))
                        struck.push_back (note);
                }
            }
            else
            {
                // Bass string first, then up and down the others, each left to ring until the chord ends.
                std::vector<int> strings;
                for (int n : notes)
                    if (n >= 0)
                        strings.push_back (n);
                std::vector<int> order { 0 };
                for (int s = 2; s < (int) strings.size(); ++s)
                    order.push_back (s);
                for (int s = (int) strings.size() - 2; s >= 1; --s)
                    order.push_back (s);
                const double step = chord.beat * (chord.beat > 0.6 ? 0.25 : 0.5);
                const int picks = std::max (1, (int) std::floor (chord.seconds / step + 1e-9));
                for (int p = 0; p < picks; ++p)
                {
                    const int s = order[(size_t) (p % (int) order.size())];
                    // A string picked again stops its previous note.
                    double stop = release;
                    for (int q = p + 1; q < picks; ++q)
                        if (order[(size_t) (q % (int) order.size())] == s)
                        {
                            stop = t + q * step;
                            break;
                        }
                    const double time = p == 0 ? onset : t + p * step + uniform (-0.006, 0.006);
                    const float level = gain * (float) uniform (0.15, 0.25);
                    pluckString (out, sampleRate, strings[(size_t) s], time, stop, level, noteSeed + (unsigned) p * 7u,
                                 tone);
                    strike (time, { strings[(size_t) s] }, stop, level);
                }
            }
        }
        std::stable_sort (struck.begin(), struck.end(), [] (const StruckNote& a, const StruckNote& b) { return a.time < b.time; });
        take.spans.push_back ({ onset, end, chord.root, chord.type, bass, std::move (struck), std::move (muted) });
        t = end;
    }
    // Each span ends where the next begins.
    for (size_t s = 0; s + 1 < take.spans.size(); ++s)
        take.spans[s].end = take.spans[s + 1].start;
    return take;
}
} // namespace lira::test
