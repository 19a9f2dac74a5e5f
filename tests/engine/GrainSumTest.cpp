/*
 * Checks that the portable and AVX2 builds of the unit-rate grain sum give bit-identical output,
 * and that the portable one matches the formula written out sample by sample. Each pass adds one
 * grain of a sung tone into a buffer already holding 0.25, reading the source at a 0.3 fraction
 * between samples under a raised-cosine window, with a gain of 0.8.
 */
#include "engine/GrainSum.h"
#include "engine/InstructionSet.h"
#include "support/Signals.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace lira;

TEST (GrainSum, BothInstructionSetBuildsAgreeToTheBitAndWithTheWindow)
{
    // Renders must not depend on which x86-64 machine made them; odd lengths cover the vector tails.
    const auto source = test::sungTone (220.0, 48000.0, 2048);
    for (const int count : { 1, 7, 8, 33, 436, 1023 })
    {
        std::vector<float> baseline ((size_t) count, 0.25f), avx2 ((size_t) count, 0.25f);
        // halfWidth is count/2 + 3, so the distances d0 + k, running from -count/2 to count/2 - 1,
        // stay inside the window; for example, count 8 gives a halfWidth of 7 and distances -4 to
        // 3.
        const float halfWidth = 0.5f * (float) count + 3.0f, d0 = -0.5f * (float) count;
        addUnitRateGrainBaseline (source.data() + 100, 0.3f, d0, 1.0f / halfWidth, 0.8f, baseline.data(), count);
        for (int k = 0; k < count; ++k)
        {
            // Linear interpolation between the two neighbouring source samples at the fixed 0.3
            // fraction.
            const float s = source[(size_t) (100 + k)] + (source[(size_t) (101 + k)] - source[(size_t) (100 + k)]) * 0.3f;
            const float w = 0.5f + 0.5f * std::cos (juce::MathConstants<float>::pi * (d0 + (float) k) / halfWidth);
            ASSERT_NEAR (baseline[(size_t) k], 0.25f + s * w * 0.8f, 1e-6f) << "sample " << k;
        }

        // On a machine without AVX2 only the formula check runs, so that machine proves nothing
        // about the vector tails.
        if (! hasAvx2())
            continue;
        addUnitRateGrainAvx2 (source.data() + 100, 0.3f, d0, 1.0f / halfWidth, 0.8f, avx2.data(), count);
        // Vector equality here means bit-for-bit identical floats, not a tolerance.
        EXPECT_EQ (baseline, avx2) << count << " samples";
    }
}
