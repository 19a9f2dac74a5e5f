/*
 * Adds one grain, read at unit rate, into an output buffer. The same inlined loop is built twice,
 * once for the x86-64 baseline and once for AVX2, and a function pointer picked once from
 * hasAvx2() routes every addUnitRateGrain call to one of them.
 */
#include "engine/GrainSum.h"

#include "engine/InstructionSet.h"

namespace lira
{
namespace
{
    // Written plainly so the compiler vectorises it, at the width of the function it lands in.
    [[gnu::always_inline]] inline void addUnitRateLoop (const float* __restrict source, float fraction, float d0,
                                                        float inverseHalfWidth, float gain, float* __restrict out,
                                                        int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const float a = source[k];
            // Interpolation reads source[k + 1], so count + 1 samples must lie unwrapped in the
            // ring.
            const float s = a + (source[k + 1] - a) * fraction;
            // The offset from the grain centre, scaled into [-1, 1]: d0 = -9.5, k = 2,
            // inverseHalfWidth = 0.1 gives u = -0.75.
            out[k] += s * grainWindow ((d0 + (float) k) * inverseHalfWidth) * gain;
        }
    }

    using AddUnitRate = void (*) (const float*, float, float, float, float, float*, int) noexcept;
    // Chosen once at static initialisation, so each call costs only an indirect jump.
    const AddUnitRate bestAddUnitRate = hasAvx2() ? addUnitRateGrainAvx2 : addUnitRateGrainBaseline;
} // namespace

void addUnitRateGrainBaseline (const float* source, float fraction, float d0, float inverseHalfWidth, float gain,
                               float* out, int count) noexcept
{
    addUnitRateLoop (source, fraction, d0, inverseHalfWidth, gain, out, count);
}

// AVX2 without FMA, so the additions and multiplications round exactly as in the baseline.
[[gnu::target ("avx2")]] void addUnitRateGrainAvx2 (const float* source, float fraction, float d0, float inverseHalfWidth,
                                                    float gain, float* out, int count) noexcept
{
    addUnitRateLoop (source, fraction, d0, inverseHalfWidth, gain, out, count);
}

void addUnitRateGrain (const float* source, float fraction, float d0, float inverseHalfWidth, float gain, float* out,
                       int count) noexcept
{
    bestAddUnitRate (source, fraction, d0, inverseHalfWidth, gain, out, count);
}
} // namespace lira
