/*
 * Finds tonal peaks in a log-magnitude spectrum and weakens those on harmonics of lower peaks;
 * peaks are stored lowest bin first, which lets suppressHarmonics scan only the lower ones.
 */
#include "engine/FftPeaks.h"

#include "model/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lira
{
void SpectralPeakList::find (const float* X, int lo, int hi, double binHz, double minHz, double maxHz) noexcept
{
    clear();
    findAmong (X, lo, hi, lo + 2, hi - 2, binHz, minHz, maxHz);
}

void SpectralPeakList::findAmong (const float* X, int lo, int hi, int from, int to, double binHz, double minHz, double maxHz) noexcept
{
    const int last = std::min (to, hi - 2);
    // Bins within two of lo or hi are skipped, since the peak test reads two neighbours on each
    // side.
    for (int j = std::max (from, lo + 2); j <= last && count < capacity; ++j)
    {
        const float v = X[j];
        if (! (v > X[j - 1] && v >= X[j + 1] && v > X[j - 2] && v >= X[j + 2]))
            continue;

        // The neighbourhood widens with frequency: 4 bins each side up to bin 119, then j/24, e.g.
        // 10 at bin 240.
        const int nb = std::max (4, j / 24);
        const int around = std::max (lo, j - nb), aroundEnd = std::min (j + nb, hi);
        double sum = 0.0;
        for (int k = around; k <= aroundEnd; ++k)
            sum += X[k];
        const double mean = sum / (aroundEnd - around + 1);
        if (v < 1.35 * mean + 0.02)
            continue;

        const double left = X[j - 1], right = X[j + 1];
        const double denominator = left - 2.0 * v + right;
        // Parabolic interpolation over three bins; the offset is clamped to half a bin and is zero
        // on a flat top.
        const double delta = std::abs (denominator) > 1e-12 ? std::clamp ((left - right) * 0.5 / denominator, -0.5, 0.5) : 0.0;
        const double freq = (j + delta) * binHz;
        if (freq < minHz || freq > maxHz)
            continue;

        peaks[(size_t) count++] = { freq, v - mean };
    }
}

void SpectralPeakList::suppressHarmonics (int highestHarmonic) noexcept
{
    for (int p = 0; p < count; ++p)
    {
        SpectralPeak& upper = peaks[(size_t) p];
        for (int q = 0; q < count && peaks[(size_t) q].freq < 0.9 * upper.freq; ++q)
        {
            const SpectralPeak& lower = peaks[(size_t) q];
            const double ratio = upper.freq / lower.freq;
            const int r = nearest (ratio);
            // The ratio must lie within 1.8 percent of a whole harmonic; the break means each peak
            // is weakened only once.
            if (r >= 2 && r <= highestHarmonic && std::abs (ratio - r) < 0.018 * r && lower.salience > 0.35 * upper.salience)
            {
                const bool octave = (r & (r - 1)) == 0;
                upper.salience *= octave ? 0.6 : 0.25;
                break;
            }
        }
    }
}
} // namespace lira
