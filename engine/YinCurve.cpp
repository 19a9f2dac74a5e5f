#include "engine/YinCurve.h"

#include "engine/InstructionSet.h"

#include <cstddef>
#include <cstring>

namespace lira
{
namespace
{
    using Quad = float __attribute__ ((vector_size (16))); // one SSE2 register
    using Octet = float __attribute__ ((vector_size (32))); // one AVX register

    // Vectors travel by reference: by value they would be passed differently by the two builds.
    template <typename Vector>
    inline void load (Vector& v, const float* p) noexcept { std::memcpy (&v, p, sizeof (v)); }

    constexpr int partialSums = 16;

    /** The sixteen partial sums of one lag added in one fixed order, whatever vectors held them. */
    inline double total (const float* partial) noexcept
    {
        Quad a, b, c, e;
        load (a, partial);
        load (b, partial + 4);
        load (c, partial + 8);
        load (e, partial + 12);
        const Quad s = (a + c) + (b + e);
        return (double) ((s[0] + s[2]) + (s[1] + s[3]));
    }

    /** d(lag) for lagsPerPass lags from firstLag on: every reference load serves all of them, and
        partial sum p takes the samples j with j mod 16 == p, so additions do not wait on each other. */
    template <typename Vector, int lagsPerPass>
    [[gnu::always_inline]] inline void differences (const float* reference, int length, int firstLag, int direction,
                                                    double* d) noexcept
    {
        constexpr int width = (int) (sizeof (Vector) / sizeof (float));
        constexpr int perLag = partialSums / width;
        constexpr auto lags = (size_t) lagsPerPass;
        Vector sums[lags][(size_t) perLag] {};

        for (int j = 0; j < length; j += partialSums)
        {
            Vector r[(size_t) perLag];
            for (int v = 0; v < perLag; ++v)
                load (r[v], reference + j + v * width);
            for (int k = 0; k < lagsPerPass; ++k)
            {
                const float* other = reference + direction * (firstLag + k) + j;
                for (int v = 0; v < perLag; ++v)
                {
                    Vector diff;
                    load (diff, other + v * width);
                    diff = r[v] - diff;
                    sums[k][v] += diff * diff;
                }
            }
        }

        for (int k = 0; k < lagsPerPass; ++k)
        {
            float partial[partialSums];
            std::memcpy (partial, sums[k], sizeof (partial));
            d[k] = total (partial);
        }
    }

    template <typename Vector, int lagsPerPass>
    [[gnu::always_inline]] inline void curveWith (const float* reference, int length, int maxLag, int direction,
                                                  float* curve) noexcept
    {
        curve[0] = 1.0f;
        double running = 0.0;
        const auto normalise = [&] (int lag, double d)
        {
            running += d;
            curve[lag] = running > 0.0 ? (float) (lag * d / running) : 1.0f;
        };

        int lag = 1;
        for (; lag + lagsPerPass - 1 <= maxLag; lag += lagsPerPass)
        {
            double d[(size_t) lagsPerPass];
            differences<Vector, lagsPerPass> (reference, length, lag, direction, d);
            for (int k = 0; k < lagsPerPass; ++k)
                normalise (lag + k, d[k]);
        }
        for (; lag <= maxLag; ++lag)
        {
            double d;
            differences<Vector, 1> (reference, length, lag, direction, &d);
            normalise (lag, d);
        }
    }

    using CurveFunction = void (*) (const float*, int, int, int, float*) noexcept;

    const CurveFunction bestCurve = hasAvx2() ? yinCurveAvx2 : yinCurveBaseline;
} // namespace

// As many lags per pass as the sixteen vector registers hold sums for, next to the reference.
void yinCurveBaseline (const float* reference, int length, int maxLag, int direction, float* curve) noexcept
{
    curveWith<Quad, 2> (reference, length, maxLag, direction, curve);
}

// AVX2 without FMA: a fused multiply-add rounds once where the baseline rounds twice, and the two
// builds must agree to the bit so that a render does not depend on the machine that made it.
[[gnu::target ("avx2")]] void yinCurveAvx2 (const float* reference, int length, int maxLag, int direction, float* curve) noexcept
{
    curveWith<Octet, 4> (reference, length, maxLag, direction, curve);
}

void yinCurve (const float* reference, int length, int maxLag, int direction, float* curve) noexcept
{
    bestCurve (reference, length, maxLag, direction, curve);
}
} // namespace lira
