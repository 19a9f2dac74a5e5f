#include "EnvelopeLag.h"

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    /** RMS over windows of 4 hops, one value per hop. */
    std::vector<double> envelope (const std::vector<float>& signal, int hop)
    {
        const int window = 4 * hop;
        std::vector<double> values;
        for (size_t start = 0; start + (size_t) window <= signal.size(); start += (size_t) hop)
        {
            double sum = 0.0;
            for (size_t n = start; n < start + (size_t) window; ++n)
                sum += (double) signal[n] * signal[n];
            values.push_back (std::sqrt (sum / window));
        }
        return values;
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
        return xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }
} // namespace

int envelopeLag (const std::vector<float>& output, const std::vector<float>& input, double sampleRate, int maxLag)
{
    const int hop = std::max (1, (int) std::lround (0.001 * sampleRate));
    const auto out = envelope (output, hop), in = envelope (input, hop);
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
