#include "engine/NoteSaliences.h"

#include "engine/KeyProfiles.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    constexpr double highestFundamentalHz = 1050.0; // a chord's notes lie below C6
    constexpr int highestHarmonic = 16;            // a plucked string's overtones stay strong far up
    // Relative, about a fifth of a semitone: a low C's seventh harmonic, a third of a semitone flat of
    // B flat, must not take a played B flat.
    constexpr double harmonicTolerance = 0.012;
    constexpr double weakestNote = 0.04;  // of the first note's salience: below it, no more notes
    // A fundamental lies within this of a semitone; the seventh, eleventh and thirteenth harmonics of a
    // note picked later do not.
    constexpr double offGridCents = 20.0;
    // A high peak with no peak at its own octave, on the octave or twelfth of a lower candidate that
    // scores at least this share of it, is taken for that note's overtone: the lower note is picked first.
    constexpr double overtoneCandidateShare = 0.5;
    constexpr double highestOvertoneRatio = 3.0;
    // A note whose fundamental is below this share of its octave or twelfth takes those two whole.
    constexpr double weakFundamentalShare = 0.5;
    constexpr int highestWholeHarmonic = 3;

    /** How much a harmonic counts towards its fundamental's score (Klapuri's weights): low harmonics of
        low notes count least, so a bass note does not outscore the notes its overtones happen to hit. */
    double harmonicWeight (double f0, int h) noexcept
    {
        return (f0 + 52.0) / (h * f0 + 320.0);
    }
} // namespace

void NoteSaliences::start (const SpectralPeakList& peaks, const float* X, double binHz, double tuningCents) noexcept
{
    numPeaks = peaks.count;
    for (int i = 0; i < numPeaks; ++i)
    {
        const double f = peaks.peaks[(size_t) i].freq;
        const int bin = (int) (f / binHz);
        freqs[(size_t) i] = f;
        residual[(size_t) i] = std::expm1 ((double) std::max (X[bin], X[bin + 1]));
        const double m = keys::tunedNote (f, tuningCents);
        onGrid[(size_t) i] = std::abs (m - std::round (m)) * 100.0 <= offGridCents;
    }
    count = 0;
    firstSalience = 0.0;
    done = numPeaks == 0;
}

int NoteSaliences::harmonicPeak (double target, int from) const noexcept
{
    // The peaks are sorted by frequency: the first at or above target, or the one just below it.
    const auto begin = freqs.begin() + from, end = freqs.begin() + numPeaks;
    const auto above = std::lower_bound (begin, end, target);
    int best = -1;
    double bestDistance = harmonicTolerance * target;
    if (above != end && *above - target <= bestDistance)
    {
        best = (int) (above - freqs.begin());
        bestDistance = *above - target;
    }
    if (above != begin && target - *(above - 1) < bestDistance)
        best = (int) (above - 1 - freqs.begin());
    return best;
}

double NoteSaliences::candidateScore (int candidate) const noexcept
{
    const double f0 = freqs[(size_t) candidate];
    double score = harmonicWeight (f0, 1) * residual[(size_t) candidate];
    const double top = freqs[(size_t) numPeaks - 1];
    for (int h = 2; h <= highestHarmonic && h * f0 <= top * (1.0 + harmonicTolerance); ++h)
    {
        const int p = harmonicPeak (h * f0, candidate + 1);
        if (p >= 0)
            score += harmonicWeight (f0, h) * residual[(size_t) p];
    }
    return score;
}

void NoteSaliences::preferLowerNote (int& best, double& bestScore) const noexcept
{
    // A picked string's fundamental is often its weakest partial and its twelfth among its strongest. A
    // peak as high as that twelfth, with no peak at its own octave (often above the band), scores as a note
    // on its one peak almost as much as the string's whole series does, and picked first it would leave the
    // string without it: a lone F read as F and C, and D F A named Dm7. So when such a peak sits on the
    // octave or twelfth of a lower candidate that scores nearly as well, the lower note is picked first; it
    // takes from the peak what its series explains, and a note truly played there keeps the rest.
    if (best < 0 || harmonicPeak (2.0 * freqs[(size_t) best], best + 1) >= 0)
        return;
    for (int i = 0; i < best; ++i)
    {
        if (! onGrid[(size_t) i])
            continue;
        const double ratio = freqs[(size_t) best] / freqs[(size_t) i];
        const double h = std::round (ratio);
        if (h < 2.0 || h > highestOvertoneRatio || std::abs (ratio - h) > harmonicTolerance * h)
            continue;
        const double score = candidateScore (i);
        if (score >= overtoneCandidateShare * bestScore)
        {
            best = i;
            bestScore = score;
            return;
        }
    }
}

bool NoteSaliences::pick (int notesToPick) noexcept
{
    for (; notesToPick > 0 && ! done; --notesToPick)
    {
        int best = -1;
        double bestScore = 0.0;
        for (int i = 0; i < numPeaks && freqs[(size_t) i] <= highestFundamentalHz; ++i)
        {
            if (! onGrid[(size_t) i])
                continue;
            const double s = candidateScore (i);
            if (s > bestScore)
            {
                bestScore = s;
                best = i;
            }
        }
        preferLowerNote (best, bestScore);
        if (best < 0 || bestScore < weakestNote * firstSalience)
        {
            done = true;
            break;
        }
        if (count == 0)
            firstSalience = bestScore;

        // What the note takes from each harmonic: no more than the mean of it and its neighbours, so a
        // harmonic far louder than those around it keeps the rest for the note that also sounds there.
        const double f0 = freqs[(size_t) best];
        std::array<int, highestHarmonic + 2> at;
        at.fill (-1);
        at[1] = best;
        const double top = freqs[(size_t) numPeaks - 1];
        int lastHarmonic = 1;
        for (int h = 2; h <= highestHarmonic && h * f0 <= top * (1.0 + harmonicTolerance); ++h)
        {
            at[(size_t) h] = harmonicPeak (h * f0, best + 1);
            lastHarmonic = h;
        }
        std::array<double, highestHarmonic + 2> amplitude {};
        for (int h = 1; h <= lastHarmonic; ++h)
            amplitude[(size_t) h] = at[(size_t) h] >= 0 ? residual[(size_t) at[(size_t) h]] : 0.0;
        for (int h = 1; h <= lastHarmonic; ++h)
        {
            if (at[(size_t) h] < 0)
                continue;
            const int lo = std::max (1, h - 1), hi = std::min (lastHarmonic, h + 1);
            double sum = 0.0;
            for (int k = lo; k <= hi; ++k)
                sum += amplitude[(size_t) k];
            double smooth = sum / (hi - lo + 1);
            // A string picked near the bridge has its octave and twelfth as its loudest partials, far above
            // a smooth envelope's share: what they keep would read as notes of their own (a picked G3 as G
            // and D). When the fundamental is that weak, the note takes them whole. A note played there
            // only doubles the string or adds its fifth, which tells few chords apart.
            if (h >= 2 && h <= highestWholeHarmonic && amplitude[1] < weakFundamentalShare * amplitude[(size_t) h])
                smooth = amplitude[(size_t) h];
            auto& r = residual[(size_t) at[(size_t) h]];
            r -= std::min (r, smooth);
        }
        onGrid[(size_t) best] = false; // a peak is one note at most
        notes[(size_t) count++] = { f0, bestScore };
        done = count == maxNotes;
    }
    return ! done;
}
} // namespace lira
