#pragma once

namespace lira
{
/** The raised-cosine window 0.5 + 0.5 cos (pi u) for u in [-1, 1]. */
[[gnu::always_inline]] inline float grainWindow (float u) noexcept
{
    // 0.5 + 0.5 cos (pi u) = cos^2 (pi u / 2); the even Taylor series of cos (pi u / 2) up to u^12
    // is within 7e-9 on [-1, 1], below float rounding, and costs six multiply-adds instead of a cosine.
    constexpr float c0 = 1.0f;
    constexpr float c1 = -1.2337005501361697f;     // -(pi/2)^2 / 2!
    constexpr float c2 = 0.25366950790104800f;     //  (pi/2)^4 / 4!
    constexpr float c3 = -0.020863480763352957f;   // -(pi/2)^6 / 6!
    constexpr float c4 = 9.1926027483942630e-4f;   //  (pi/2)^8 / 8!
    constexpr float c5 = -2.5202042373060596e-5f;  // -(pi/2)^10 / 10!
    constexpr float c6 = 4.7108747788181690e-7f;   //  (pi/2)^12 / 12!
    const float v = u * u;
    const float c = c0 + v * (c1 + v * (c2 + v * (c3 + v * (c4 + v * (c5 + v * c6)))));
    return c * c;
}

/** Adds count samples of a grain read at unit rate to out: source samples 0, 1, ... interpolated
    with a fixed fraction towards the next, under the window from offset d0 (samples from the
    grain's centre) on, times gain. The count + 1 source samples must not wrap. Built for the
    x86-64 baseline and for AVX2 (the same arithmetic, so the same samples to the bit); the
    dispatcher takes AVX2 where the CPU has it. */
void addUnitRateGrain (const float* source, float fraction, float d0, float inverseHalfWidth, float gain, float* out,
                       int count) noexcept;
void addUnitRateGrainBaseline (const float* source, float fraction, float d0, float inverseHalfWidth, float gain,
                               float* out, int count) noexcept;
void addUnitRateGrainAvx2 (const float* source, float fraction, float d0, float inverseHalfWidth, float gain, float* out,
                           int count) noexcept;
} // namespace lira
