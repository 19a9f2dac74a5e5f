/*
 * Measures the level at each harmonic of a steady sound and finds how far one such envelope sits,
 * in semitones, from another. harmonicEnvelope takes one Hann-windowed FFT, zero-padded to twice
 * its length, from the middle of a range and reads the peak near each harmonic.
 * envelopeShiftSemitones slides the reference along log frequency, interpolates it at the moved
 * envelope's harmonics, and keeps the shift whose level differences vary least. Both functions are
 * pure and share no state.
 */
#include "support/FormantEnvelope.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lira::test
{
namespace
{
    constexpr int windowOrder = 14; // 16384 samples: a third of a second at 48 kHz
    constexpr int fftOrder = windowOrder + 1; // zero-padded twice over, so peaks fall near a bin
    constexpr double searchSemitones = 12.0;
    // This gives 1200 steps each way, so 2401 candidate shifts are tried.
    constexpr double searchStep = 0.01;
    constexpr double leastOverlap = 0.5; // of the moved envelope's usable harmonics, at any candidate scaling

    // Far below the strongest harmonic a shifter's own noise takes over from a vowel's falling
    // spectrum (a "u" falls 100 dB by 4 kHz); harmonics that weak are left out of the match.
    constexpr double usableRangeDb = 80.0;

    /** The reference's level at a log frequency, straight between its harmonics; false outside them. */
    bool levelAt (const HarmonicEnvelope& envelope, double octave, double& dB)
    {
        const auto& x = envelope.octaves;
        // Interpolation needs at least two points, and the octave must lie inside them.
        if (x.size() < 2 || octave < x.front() || octave > x.back())
            return false;
        // upper_bound finds the first point above octave. The clamp makes an octave equal to the
        // last point use the last segment with t = 1.
        const auto upper = std::min ((size_t) (std::upper_bound (x.begin(), x.end(), octave) - x.begin()), x.size() - 1);
        const auto lower = upper - 1;
        const double t = (octave - x[lower]) / (x[upper] - x[lower]);
        dB = envelope.dB[lower] + t * (envelope.dB[upper] - envelope.dB[lower]);
        return true;
    }
} // namespace

HarmonicEnvelope harmonicEnvelope (const std::vector<float>& signal, int from, int to, double f0, double sampleRate, double highestHz)
{
    const int windowSize = 1 << windowOrder, fftSize = 1 << fftOrder;
    // The window is centred on the middle of [from, to) and clamped at 0. For example, 48000 to
    // 96000 gives start = 72000 - 8192 = 63808.
    const int start = std::max (0, (from + to - windowSize) / 2);
    // The buffer is twice the FFT size, as the frequency-only transform needs. Everything past the
    // window stays zero, which is the padding.
    std::vector<float> spectrum ((size_t) (2 * fftSize), 0.0f);
    for (int n = 0; n < windowSize && start + n < (int) signal.size(); ++n)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (n + 0.5) / windowSize);
        spectrum[(size_t) n] = (float) (signal[(size_t) (start + n)] * hann);
    }
    // The second argument true leaves the negative-frequency half uncomputed. Only bins up to
    // fftSize / 2 are meaningful, and the search stays within them.
    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (spectrum.data(), true);

    HarmonicEnvelope envelope;
    // At 48 kHz a bin is 48000 / 32768, about 1.46 Hz.
    const double binHz = sampleRate / fftSize;
    for (int h = 2; h * f0 <= highestHz; ++h)
    {
        // The search covers bins within f0 / 3 of h f0. For f0 = 220 Hz and h = 2 at 48 kHz, that
        // is 366.7 to 513.3 Hz, bins 251 to 350.
        const int lo = (int) std::ceil ((h - 1.0 / 3.0) * f0 / binHz), hi = (int) std::floor ((h + 1.0 / 3.0) * f0 / binHz);
        const auto peak = std::max_element (spectrum.begin() + lo, spectrum.begin() + hi + 1);
        envelope.octaves.push_back (std::log2 (h * f0));
        // The 1e-12 floor, -240 dB, keeps the log finite on an all-zero window.
        envelope.dB.push_back (20.0 * std::log10 (std::max (1e-12f, *peak)));
    }
    return envelope;
}

double envelopeShiftSemitones (const HarmonicEnvelope& moved, const HarmonicEnvelope& reference)
{
    // An empty envelope on either side gives no shift, 0.
    if (moved.dB.empty() || reference.dB.empty())
        return 0.0;
    const double movedFloor = *std::max_element (moved.dB.begin(), moved.dB.end()) - usableRangeDb;
    const double referenceFloor = *std::max_element (reference.dB.begin(), reference.dB.end()) - usableRangeDb;
    const auto strong = (size_t) std::count_if (moved.dB.begin(), moved.dB.end(), [movedFloor] (double dB) { return dB > movedFloor; });
    // At least three harmonics are always needed. For example, 20 strong harmonics need 10 in the
    // overlap.
    const auto needed = std::max<size_t> (3, (size_t) std::ceil (leastOverlap * (double) strong));

    double bestShift = 0.0, bestCost = std::numeric_limits<double>::max();
    const int steps = (int) std::lround (searchSemitones / searchStep);
    std::vector<double> differences;
    for (int step = -steps; step <= steps; ++step)
    {
        const double shift = step * searchStep;
        differences.clear();
        for (size_t i = 0; i < moved.octaves.size(); ++i)
        {
            double referenceDb = 0.0;
            // Moving the reference up by shift semitones means reading it at the moved harmonic's
            // octave minus shift / 12.
            if (moved.dB[i] > movedFloor && levelAt (reference, moved.octaves[i] - shift / 12.0, referenceDb) && referenceDb > referenceFloor)
                differences.push_back (moved.dB[i] - referenceDb);
        }
        // Shifts that leave too few harmonics over the reference are not scored.
        if (differences.size() < needed)
            continue;

        double mean = 0.0;
        for (double d : differences)
            mean += d;
        mean /= (double) differences.size();
        double cost = 0.0;
        for (double d : differences)
            cost += (d - mean) * (d - mean);
        // The variance of the differences ignores any constant gain between the two sounds, so
        // only the envelope's shape decides the match.
        cost /= (double) differences.size();

        // The strict comparison lets the more negative shift win a tie. If no shift qualifies, 0
        // is returned.
        if (cost < bestCost)
        {
            bestCost = cost;
            bestShift = shift;
        }
    }
    return bestShift;
}
} // namespace lira::test
