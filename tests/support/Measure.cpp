/*
 * Measurement helpers for tests over float sample vectors: pitch by normalised autocorrelation,
 * the delay that best aligns an output with its input, cents, RMS, the level of one harmonic by
 * projection, the dip depth of a sliding-window energy envelope, and seeded noise from a linear
 * congruential generator. The functions share no state. Ranges are half-open sample indices that
 * callers must keep inside the signal; only envelopeDepthDb clips its end.
 */
#include "support/Measure.h"

#include <algorithm>
#include <cmath>

namespace lira::test
{
double estimatePitchHz (const std::vector<float>& signal, double sampleRate, double minHz, double maxHz)
{
    // Lags come from the frequency range: at 48000 Hz with 60..1200 Hz, minLag is 40 and maxLag
    // 800; minLag stays at least 2 so lag - 1 still has a neighbour for the parabola.
    const int minLag = std::max (2, (int) std::floor (sampleRate / maxHz));
    const int maxLag = (int) std::ceil (sampleRate / minHz);
    // Every lag sums the same n samples so their correlations compare; the signal must be longer
    // than maxLag + 1.
    const int n = (int) signal.size() - maxLag - 1;
    if (n <= 0)
        return 0.0;

    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    double best = 0.0;
    // One lag either side of the searched range is also computed, so the parabola at either end
    // has neighbours, but only searched lags feed best.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double x = signal[(size_t) i], y = signal[(size_t) (i + lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        r[(size_t) lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
        if (lag >= minLag && lag <= maxLag)
            best = std::max (best, r[(size_t) lag]);
    }
    if (best <= 0.0)
        return 0.0;

    // The shortest local peak within 90 % of the best is taken, so the fundamental's period wins
    // over its multiples, which correlate almost as well.
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
        if (b >= 0.9 * best && b >= a && b >= c)
        {
            const double curvature = a - 2.0 * b + c;
            // Vertex of the parabola through a, b, c: with a = 0.8, b = 1, c = 0.9 the curvature
            // is -0.3 and the offset 0.167, leaning toward the larger neighbour.
            const double offset = std::abs (curvature) > 1e-12 ? 0.5 * (a - c) / curvature : 0.0;
            return sampleRate / (lag + offset);
        }
    }
    return 0.0;
}

LagMatch bestLag (const std::vector<float>& output, const std::vector<float>& input, int minLag, int maxLag, int from, int to)
{
    LagMatch match;
    // Below any normalised correlation, so the first lag always replaces it; the strict comparison
    // keeps the smaller lag on ties.
    match.correlation = -2.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        // Starting at lag keeps input[i - lag] from reading before the start.
        for (int i = std::max (from, lag); i < to; ++i)
        {
            const double x = output[(size_t) i], y = input[(size_t) (i - lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        const double c = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
        if (c > match.correlation)
            match = { lag, c };
    }
    return match;
}

double centsBetween (double hz, double referenceHz) { return 1200.0 * std::log2 (hz / referenceHz); }

double rms (const std::vector<float>& signal, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) signal[(size_t) i] * signal[(size_t) i];
    // An empty or reversed range reads as 0 rather than dividing by zero.
    return to > from ? std::sqrt (sum / (to - from)) : 0.0;
}

double harmonicLevelDb (const std::vector<float>& signal, int from, int to, double hz, int h, double sampleRate)
{
    // A whole number of periods, so other harmonics project to zero.
    const double period = sampleRate / hz;
    // At 48000 Hz and 440 Hz a period is 109.09 samples, so 1000 samples keep 9 periods, 981
    // samples.
    const int length = (int) (std::floor ((to - from) / period) * period);
    double re = 0.0, im = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double phase = 6.283185307179586 * h * hz * n / sampleRate;
        re += signal[(size_t) (from + n)] * std::cos (phase);
        im += signal[(size_t) (from + n)] * std::sin (phase);
    }
    // A real sinusoid of amplitude A projects to A/2, hence the factor 2; max(1, length) guards a
    // range shorter than one period, and the floor caps silence at -240 dB.
    const double amplitude = 2.0 * std::sqrt (re * re + im * im) / std::max (1, length);
    return 20.0 * std::log10 (std::max (amplitude, 1e-12));
}

double envelopeDepthDb (const std::vector<float>& signal, int from, int to, int windowSamples)
{
    to = std::min (to, (int) signal.size());
    if (to - from < windowSamples)
        return 0.0;

    double sum = 0.0;
    for (int n = from; n < from + windowSamples; ++n)
        sum += (double) signal[(size_t) n] * signal[(size_t) n];

    double lowest = sum, highest = sum;
    for (int n = from + windowSamples; n < to; ++n)
    {
        sum += (double) signal[(size_t) n] * signal[(size_t) n];
        sum -= (double) signal[(size_t) (n - windowSamples)] * signal[(size_t) (n - windowSamples)];
        // Adding and removing squares can drift slightly below zero through rounding; the clamp
        // stops a negative energy.
        sum = std::max (0.0, sum);
        lowest = std::min (lowest, sum);
        highest = std::max (highest, sum);
    }
    // Power ratio to dB; a window of pure silence reads as a very deep dip rather than infinity.
    return std::min (maxEnvelopeDepthDb, 10.0 * std::log10 (std::max (highest, 1e-30) / std::max (lowest, 1e-30)));
}
std::vector<float> noise (int numSamples, float amplitude, unsigned seed)
{
    std::vector<float> out ((size_t) numSamples);
    unsigned state = seed;
    for (auto& x : out)
    {
        // state >> 8 keeps the top 24 bits, 0..16777215; dividing by 8388607.5 and subtracting 1
        // maps them onto [-1, 1].
        state = state * 1664525u + 1013904223u;
        x = amplitude * ((float) (state >> 8) / 8388607.5f - 1.0f);
    }
    return out;
}
} // namespace lira::test
