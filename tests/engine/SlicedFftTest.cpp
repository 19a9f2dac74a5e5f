#include "engine/SlicedFft.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using lira::SlicedFft;

// The key detector's results must not change with the transform it runs in parts, so the parts
// must give JUCE's own transform to the bit, for real frames (as the detector's) and complex ones.
TEST (SlicedFft, PartByPartEqualsJuceTransformToTheBit)
{
    std::mt19937 random (7);
    std::normal_distribution<float> normal;
    for (int order : { 5, 6, 9, 13 })
    {
        for (bool real : { true, false })
        {
            SCOPED_TRACE (testing::Message() << "order " << order << (real ? ", real" : ", complex"));
            const SlicedFft sliced (order);
            const juce::dsp::FFT reference (order);
            const int n = sliced.getSize();
            ASSERT_EQ (n, reference.getSize());
            EXPECT_EQ (sliced.getNumParts(), 24);

            std::vector<SlicedFft::Complex> input ((size_t) n), expected ((size_t) n), output ((size_t) n);
            for (auto& x : input)
                x = { normal (random), real ? 0.0f : normal (random) };
            input[1] = { 1.0e30f, real ? 0.0f : -1.0e-30f }; // extremes keep rounding honest
            reference.perform (input.data(), expected.data(), false);

            // The output array starts out full of garbage: every point must be written.
            std::fill (output.begin(), output.end(), SlicedFft::Complex { 1.0e9f, -3.0f });
            for (int part = 0; part < sliced.getNumParts(); ++part)
                sliced.performPart (part, input.data(), output.data());
            EXPECT_EQ (std::memcmp (output.data(), expected.data(), sizeof (SlicedFft::Complex) * (size_t) n), 0);

            for (int k = 0; k < n; ++k)
                if (output[(size_t) k] != expected[(size_t) k])
                {
                    ADD_FAILURE() << "first difference at bin " << k << ": " << output[(size_t) k] << " against " << expected[(size_t) k];
                    break;
                }
        }
    }
}
