#include "engine/YinCurve.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace lira;

namespace
{
constexpr double analysisRate = 12000.0; // the tracker's decimated rate at 48 kHz
constexpr int frameLength = 256;
constexpr int windowLength = 512;        // the frame and up to 256 lags on either side of it

/** The curve as its formula reads, every difference squared and summed in double. */
std::vector<double> exactCurve (const float* reference, int maxLag, int direction)
{
    std::vector<double> curve ((size_t) maxLag + 1, 1.0);
    double running = 0.0;
    for (int lag = 1; lag <= maxLag; ++lag)
    {
        double d = 0.0;
        for (int j = 0; j < frameLength; ++j)
        {
            const double diff = (double) reference[j] - (double) reference[j + direction * lag];
            d += diff * diff;
        }
        running += d;
        curve[(size_t) lag] = running > 0.0 ? lag * d / running : 1.0;
    }
    return curve;
}

/** A 40-sample period repeated exactly, on top of a large offset: d is exactly 0 at every multiple of
    the period and tiny beside the frame's energy close to them, the case where summing energies and
    subtracting correlations would cancel away every digit. */
std::vector<float> exactPeriodOnOffset (float wobble)
{
    const auto period = test::sungTone (300.0, analysisRate, 40, 0.05f);
    const auto hiss = test::noise (windowLength, wobble, 4242u);
    std::vector<float> out ((size_t) windowLength);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.9f + period[i % period.size()] + hiss[i];
    return out;
}

struct Window
{
    std::string what;
    std::vector<float> samples;
};

std::vector<Window> windows()
{
    return {
        { "sung tone", test::sungTone (220.0, analysisRate, windowLength, 0.4f, 30.0) },
        { "white noise", test::noise (windowLength, 0.5f) },
        { "hiss at -100 dB", test::noise (windowLength, 1e-5f, 777u) },
        { "digital silence", test::silence (windowLength) },
        { "exact period on an offset", exactPeriodOnOffset (0.0f) },
        { "near-exact period on an offset", exactPeriodOnOffset (1e-6f) },
    };
}

struct Layout
{
    int maxLag, direction;
};

// The tracker's and the key detector's layouts, and a lag count that leaves lags over after the
// multi-lag passes of either build.
constexpr Layout layouts[] { { 160, -1 }, { 171, +1 }, { 147, -1 } };

const float* referenceOf (const Window& w, const Layout& layout)
{
    return w.samples.data() + (layout.direction < 0 ? windowLength - frameLength : 0);
}

using CurveBuild = void (*) (const float*, int, int, int, float*) noexcept;

std::vector<float> curveBy (CurveBuild build, const float* reference, const Layout& layout)
{
    std::vector<float> curve ((size_t) layout.maxLag + 1, -1.0f);
    build (reference, frameLength, layout.maxLag, layout.direction, curve.data());
    return curve;
}

std::vector<CurveBuild> buildsThisCpuRuns()
{
    if (hasAvx2())
        return { yinCurveBaseline, yinCurveAvx2 };
    return { yinCurveBaseline };
}
} // namespace

TEST (YinCurve, StaysWithinFloatRoundingOfTheExactFormula)
{
    // Each of a lag's sixteen partial sums adds 16 terms: 3 roundings per term, 15 additions, 4 more
    // to join the partial sums; d(lag) and the running sum then meet in one division and one float.
    const double tolerance = 45.0 * std::ldexp (1.0, -24);

    for (const auto& w : windows())
        for (const auto& layout : layouts)
            for (const auto build : buildsThisCpuRuns())
            {
                SCOPED_TRACE (w.what + ", max lag " + std::to_string (layout.maxLag)
                              + (build == yinCurveAvx2 ? ", AVX2" : ", baseline"));
                const float* reference = referenceOf (w, layout);
                const auto exact = exactCurve (reference, layout.maxLag, layout.direction);
                const auto curve = curveBy (build, reference, layout);
                for (size_t lag = 0; lag < exact.size(); ++lag)
                    ASSERT_LE (std::abs (curve[lag] - exact[lag]), tolerance * exact[lag]) << "lag " << lag;
            }
}

TEST (YinCurve, BothInstructionSetBuildsAgreeToTheBit)
{
    // Renders must not depend on which x86-64 machine made them.
    if (! hasAvx2())
        GTEST_SKIP() << "this CPU has no AVX2";

    for (const auto& w : windows())
        for (const auto& layout : layouts)
        {
            SCOPED_TRACE (w.what + ", max lag " + std::to_string (layout.maxLag));
            const float* reference = referenceOf (w, layout);
            EXPECT_EQ (curveBy (yinCurveBaseline, reference, layout), curveBy (yinCurveAvx2, reference, layout));
        }
}
