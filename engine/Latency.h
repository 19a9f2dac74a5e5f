#pragma once

#include "engine/PitchRange.h"

#include <algorithm>
#include <cmath>

namespace lira
{
/** The rate the engine runs at when a host announces `rate`: the default for nonsense, and never so
    high that the latency would no longer fit in the 32768-sample signal rings. */
inline double usableSampleRate (double rate) noexcept
{
    constexpr double defaultRate = 48000.0;
    if (! std::isfinite (rate) || rate <= 0.0)
        return defaultRate;
    return std::clamp (rate, 1000.0, 768000.0);
}

/** The longest period the engine follows at a usable rate: one cycle of the lowest sung pitch. */
inline float maxPeriodAt (double usableRate) noexcept { return (float) (usableRate / lowestPitchHz); }

/** The delay the processor reports, and aligns its dry voice with, when a host announces `rate`: two of
    the longest periods plus 64 samples. Tests and tools derive their expectations from it. */
inline int latencySamplesAt (double rate) noexcept
{
    return (int) std::ceil (2.0f * maxPeriodAt (usableSampleRate (rate))) + 64;
}
} // namespace lira
