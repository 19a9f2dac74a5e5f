#include "look/Assets.h"
#include "look/SmoothDownscale.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The reference for a downscale: each target pixel is the mean of the source sampled at a fine grid of points
    over the area it covers (24 x 24 points, about three per source pixel across at the logo's sizes), which
    approaches the mean of that area. Premultiplied ARGB, channels 0..255. */
std::vector<float> supersampled (const juce::Image& source, int width, int height)
{
    constexpr int points = 24;
    std::vector<float> out ((size_t) (width * height * 4), 0.0f);
    const double sx = (double) source.getWidth() / width, sy = (double) source.getHeight() / height;
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    for (int ty = 0; ty < height; ++ty)
        for (int tx = 0; tx < width; ++tx)
        {
            double sum[4] {};
            for (int j = 0; j < points; ++j)
                for (int i = 0; i < points; ++i)
                {
                    const int x = (int) ((tx + (i + 0.5) / points) * sx);
                    const int y = (int) ((ty + (j + 0.5) / points) * sy);
                    const auto* p = reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (x, y));
                    sum[0] += p->getAlpha();
                    sum[1] += p->getRed();
                    sum[2] += p->getGreen();
                    sum[3] += p->getBlue();
                }
            for (int c = 0; c < 4; ++c)
                out[(size_t) ((ty * width + tx) * 4 + c)] = (float) (sum[c] / (points * points));
        }
    return out;
}

/** Mean absolute difference per channel from the reference, in levels of 0..255. */
double meanDifference (const juce::Image& image, const std::vector<float>& reference)
{
    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < argb.getHeight(); ++y)
        for (int x = 0; x < argb.getWidth(); ++x)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            const auto* r = &reference[(size_t) ((y * argb.getWidth() + x) * 4)];
            sum += std::abs (p->getAlpha() - r[0]) + std::abs (p->getRed() - r[1]) + std::abs (p->getGreen() - r[2])
                 + std::abs (p->getBlue() - r[3]);
        }
    return sum / (4.0 * argb.getWidth() * argb.getHeight());
}
} // namespace

TEST (SmoothDownscale, TheLogoAtEveryWindowScaleMatchesAFinelySampledReference)
{
    const lui::Assets assets;
    ASSERT_EQ (assets.logo.getBounds(), juce::Rectangle<int> (0, 0, 500, 200));

    // The logo's 80 x 32 units at the smallest, the default, the unit and the largest window scale.
    for (float scale : { 0.6f, 0.8f, 1.0f, 1.5f })
    {
        const int w = juce::roundToInt (80.0f * scale), h = juce::roundToInt (32.0f * scale);
        const auto reference = supersampled (assets.logo, w, h);
        const auto smooth = lui::downscaleSmoothly (assets.logo, w, h);
        ASSERT_EQ (smooth.getBounds(), juce::Rectangle<int> (0, 0, w, h));
        const auto oneStep = assets.logo.rescaled (w, h, juce::Graphics::highResamplingQuality);

        const double smoothError = meanDifference (smooth, reference);
        EXPECT_LT (smoothError, 1.0) << "scale " << scale;
        // One resampling step misses most of each stroke, many times further off (5 to 13 levels).
        EXPECT_GT (meanDifference (oneStep, reference), 5.0 * smoothError) << "scale " << scale;
        if (scale == 0.8f)
        {
            lira::test::saveArtefact (smooth.rescaled (w * 6, h * 6, juce::Graphics::lowResamplingQuality), "logo-smooth-x6.png");
            lira::test::saveArtefact (oneStep.rescaled (w * 6, h * 6, juce::Graphics::lowResamplingQuality), "logo-one-step-x6.png");
        }
    }
}

TEST (SmoothDownscale, TheAssetsKeepOneCopyPerSize)
{
    const lui::Assets assets;
    const auto first = assets.logoAt (64, 26);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 64, 26));
    EXPECT_EQ (assets.logoAt (64, 26).getPixelData(), first.getPixelData());
    EXPECT_EQ (assets.logoAt (120, 48).getBounds(), juce::Rectangle<int> (0, 0, 120, 48));
    EXPECT_EQ (assets.logoAt (64, 26).getPixelData(), first.getPixelData());
}

TEST (SmoothDownscale, EmptyPicturesAndSizesGiveNothing)
{
    EXPECT_FALSE (lui::downscaleSmoothly ({}, 10, 10).isValid());
    const juce::Image picture (juce::Image::ARGB, 40, 20, true);
    EXPECT_FALSE (lui::downscaleSmoothly (picture, 0, 10).isValid());
    EXPECT_EQ (lui::downscaleSmoothly (picture, 10, 5).getBounds(), juce::Rectangle<int> (0, 0, 10, 5));
}
