/*
 * Estimates the delay between two signals from their RMS envelopes rather than their waveforms.
 * Both envelopes are sampled once per hop, centred, and correlated at each whole-hop lag within
 * the limit; the best lag is then refined between hops by a parabola and returned in samples.
 */
#include "EnvelopeLag.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    /** RMS under a Hann window of 32 hops, one value per hop: long enough to smooth out the
        pitch periods of low voices, which would otherwise let the lag slip by a period. */
    std::vector<double> envelope (const std::vector<float>& signal, int hop)
    {
        const int window = 32 * hop;
        // The n + 0.5 offset leaves no zero weight at either end, and dividing by the total makes
        // a constant signal of amplitude 1 read 1.
        std::vector<double> weights ((size_t) window);
        double total = 0.0;
        for (int n = 0; n < window; ++n)
            total += weights[(size_t) n] = 0.5 - 0.5 * std::cos (2.0 * pi * (n + 0.5) / window);

        std::vector<double> values;
        // Only whole windows count: at 48 kHz the hop is 48 samples and the window 1536, so a
        // shorter signal gives no values.
        for (size_t start = 0; start + (size_t) window <= signal.size(); start += (size_t) hop)
        {
            double sum = 0.0;
            for (size_t n = 0; n < (size_t) window; ++n)
                sum += weights[n] * signal[start + n] * signal[start + n];
            values.push_back (std::sqrt (sum / total));
        }
        return values;
    }

    void removeMean (std::vector<double>& values)
    {
        double mean = 0.0;
        for (double v : values)
            mean += v;
        mean /= (double) std::max<size_t> (1, values.size());
        for (double& v : values)
            v -= mean;
    }

    double correlation (const std::vector<double>& output, const std::vector<double>& input, int lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = std::max (0, -lag); i < (int) input.size() && i + lag < (int) output.size(); ++i)
        {
            const double x = input[(size_t) i], y = output[(size_t) (i + lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        // Normalising over the overlap alone keeps lags with less overlap from being scored down;
        // a silent overlap scores 0.
        return xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }
} // namespace

int envelopeLag (const std::vector<float>& output, const std::vector<float>& input, double sampleRate, int maxLag)
{
    const int hop = std::max (1, (int) std::lround (0.001 * sampleRate));
    auto out = envelope (output, hop), in = envelope (input, hop);
    removeMean (out);
    removeMean (in);
    // At 48 kHz, a maxLag of 500 gives 10 hops: scores hold lags -10..10, so index best stands for
    // lag best - 10.
    const int maxHops = maxLag / hop;

    std::vector<double> scores;
    for (int lag = -maxHops; lag <= maxHops; ++lag)
        scores.push_back (correlation (out, in, lag));
    const int best = (int) (std::max_element (scores.begin(), scores.end()) - scores.begin());

    // A parabola through the best hop and its neighbours places the peak between hops.
    double offset = 0.0;
    if (best > 0 && best + 1 < (int) scores.size())
    {
        const double a = scores[(size_t) best - 1], b = scores[(size_t) best], c = scores[(size_t) best + 1];
        const double curvature = a - 2.0 * b + c;
        if (curvature < 0.0)
            offset = 0.5 * (a - c) / curvature;
    }
    return (int) std::lround ((best - maxHops + offset) * hop);
}
} // namespace lira::quality
