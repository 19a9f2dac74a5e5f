#pragma once

#include <cmath>

namespace lira
{
/** The engine rounds halves away from zero wherever it rounds. */
inline int nearest (double x) noexcept { return (int) std::round (x); }

/** Smallest power of two that is at least x. */
inline int nextPow2 (int x) noexcept
{
    int n = 1;
    while (n < x)
        n <<= 1;
    return n;
}

/** Non-finite samples from upstream would poison every filter state they touch. */
inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
} // namespace lira
