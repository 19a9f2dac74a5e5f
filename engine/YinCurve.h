#pragma once

namespace lira
{
/** YIN's cumulative-mean-normalised difference: for every lag 1..maxLag,
    d(lag) = sum over j < length of (reference[j] - reference[j + direction * lag])^2 and
    curve[lag] = lag * d(lag) / (d(1) + ... + d(lag)), or 1 while that running sum is still zero.
    direction is +1 to compare with later samples, -1 with earlier ones; curve[0] is set to 1.
    length must be a multiple of 8. */
template <typename Sample, typename Out>
void yinCurve (const Sample* reference, int length, int maxLag, int direction, Out* curve) noexcept
{
    curve[0] = (Out) 1;
    double running = 0.0;
    for (int lag = 1; lag <= maxLag; ++lag)
    {
        // Eight independent partial sums keep the double accumulation from serialising.
        const Sample* other = reference + direction * lag;
        double partial[8] {};
        for (int j = 0; j < length; j += 8)
            for (int l = 0; l < 8; ++l)
            {
                const double diff = (double) reference[j + l] - (double) other[j + l];
                partial[l] += diff * diff;
            }
        const double d = ((partial[0] + partial[1]) + (partial[2] + partial[3]))
                       + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
        running += d;
        curve[lag] = running > 0.0 ? (Out) (lag * d / running) : (Out) 1;
    }
}
} // namespace lira
