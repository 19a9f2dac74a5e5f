#pragma once

#include "engine/InstructionSet.h"

namespace lira
{
/** YIN's cumulative-mean-normalised difference: for every lag 1..maxLag,
    d(lag) = sum over j < length of (reference[j] - reference[j + direction * lag])^2 and
    curve[lag] = lag * d(lag) / (d(1) + ... + d(lag)), or 1 while that running sum is still zero.
    direction is +1 to compare with later samples, -1 with earlier ones; curve[0] is set to 1.
    length must be a multiple of 16.

    The sums run in float, each lag in sixteen partial sums of length / 16 terms. Every term and
    every addition rounds once, so for length 256 a curve value lies within 45 float roundings
    (2.7e-6 relative) of the exact one. Differencing before squaring spares the sums any
    cancellation: a near-perfect period still gets its small d(lag) to that precision. */
void yinCurve (const float* reference, int length, int maxLag, int direction, float* curve) noexcept;

/** The two builds yinCurve chooses between by the CPU it runs on. They add in the same order, so
    their curves agree to the bit; the AVX2 one may only be called when hasAvx2() is true. */
void yinCurveBaseline (const float* reference, int length, int maxLag, int direction, float* curve) noexcept;
void yinCurveAvx2 (const float* reference, int length, int maxLag, int direction, float* curve) noexcept;
} // namespace lira
