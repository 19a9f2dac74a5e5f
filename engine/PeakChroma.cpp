/*
 * Folds one frame's spectral peaks into treble and bass chromas, splitting each peak between its
 * nearest semitone and the neighbouring one, and sums how far the peaks sit from the semitone grid
 * so a tuning follower can step from it.
 */
#include "engine/PeakChroma.h"

#include "model/Rounding.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace lira
{
double PeakDeviation::tuningStep() const noexcept
{
    // The mean deviation is weightedCents / salience; a mean of 10 cents gives a step of 0.5. With
    // no salience the step is 0.
    return salience > 1e-9 ? std::clamp (0.05 * weightedCents / salience, -2.0, 2.0) : 0.0;
}

PeakDeviation addPeaksToChroma (const SpectralPeakList& peaks, double tuningCents, const ChromaBands& bands,
                                keys::Chroma& treble, keys::Chroma& bass) noexcept
{
    constexpr double pi = juce::MathConstants<double>::pi;

    PeakDeviation deviation;
    for (int i = 0; i < peaks.count; ++i)
    {
        const SpectralPeak& peak = peaks.peaks[(size_t) i];
        const double m = keys::tunedNote (peak.freq, tuningCents);
        const int n = nearest (m);
        const double dev = m - n;
        const int pc = keys::pitchClassOf (n);
        const int neighbour = keys::pitchClassOf (dev > 0.0 ? pc + 1 : pc - 1);

        // Since dev lies within ±0.5, the nearer semitone keeps from all of it down to half: dev
        // 0.25 gives cos²(π/8) ≈ 0.854, and 0.146 goes to the neighbour.
        const double c = std::cos (dev * pi / 2.0);
        const double share = c * c;
        const double tone = peak.freq < bands.brightLimitHz ? 1.0 : 0.55;
        treble[(size_t) pc] += tone * peak.salience * share;
        treble[(size_t) neighbour] += tone * peak.salience * (1.0 - share);
        if (peak.freq < bands.bassLimitHz)
        {
            bass[(size_t) pc] += peak.salience * share;
            bass[(size_t) neighbour] += peak.salience * (1.0 - share);
        }
        // dev is in semitones, so ×100 gives cents.
        deviation.weightedCents += peak.salience * dev * 100.0;
        deviation.salience += peak.salience;
    }
    return deviation;
}
} // namespace lira
