/*
 * Shrinks a picture by area averaging in two separable passes. spansFor works out which source
 * pixels each target column or row covers, and with what weight. The first pass averages along
 * every source row into a float buffer of premultiplied channels. The second averages that buffer
 * down the columns and writes ARGB pixels. Invalid input, or a size that grows on both axes, skips
 * all of this.
 */
#include "look/SmoothDownscale.h"

#include <array>
#include <cmath>
#include <vector>

namespace lui
{
namespace
{
    /** Which source pixels one target pixel covers along an axis, and how much of each. */
    struct Span
    {
        int first;
        std::vector<float> weights;   // shares of source pixels first, first + 1, ...; they sum to 1
    };

    std::vector<Span> spansFor (int sourceSize, int targetSize)
    {
        std::vector<Span> spans ((size_t) targetSize);
        // Going from 10 pixels to 4 gives a step of 2.5. Target 1 then covers 2.5 to 5.0, so first
        // is 2, with weights 0.2, 0.4 and 0.4 for pixels 2, 3 and 4.
        const double step = (double) sourceSize / targetSize;
        for (int t = 0; t < targetSize; ++t)
        {
            const double from = t * step, to = from + step;
            auto& span = spans[(size_t) t];
            span.first = (int) from;
            // The s < sourceSize bound stops the last span from reaching past the end when
            // rounding leaves to slightly above sourceSize.
            for (int s = span.first; s < sourceSize && s < to; ++s)
                span.weights.push_back ((float) ((std::min (to, s + 1.0) - std::max (from, (double) s)) / step));
        }
        return spans;
    }

    using Pixel = std::array<float, 4>;   // premultiplied alpha, red, green, blue
} // namespace

juce::Image downscaleSmoothly (const juce::Image& source, int width, int height)
{
    if (! source.isValid() || width <= 0 || height <= 0)
        return {};
    // If either axis shrinks, both axes take the averaging path. On a growing axis each span
    // covers less than one source pixel, so it reads one or two neighbours.
    if (width >= source.getWidth() && height >= source.getHeight())
        return source.rescaled (width, height, juce::Graphics::highResamplingQuality);

    // After the conversion, every pixel below can be read as a PixelARGB, whatever format the
    // source had.
    const auto argb = source.convertedToFormat (juce::Image::ARGB);
    const int sourceWidth = argb.getWidth(), sourceHeight = argb.getHeight();
    const auto columns = spansFor (sourceWidth, width);
    const auto rows = spansFor (sourceHeight, height);

    // Rows first: every source row shrunk to the new width. Premultiplied, so transparent pixels lend no colour.
    std::vector<Pixel> narrowed ((size_t) (width * sourceHeight));
    {
        const juce::Image::BitmapData in (argb, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < sourceHeight; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto& span = columns[(size_t) x];
                Pixel sum {};
                for (size_t k = 0; k < span.weights.size(); ++k)
                {
                    const auto* p = reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (span.first + (int) k, y));
                    const float w = span.weights[k];
                    sum[0] += w * p->getAlpha();
                    sum[1] += w * p->getRed();
                    sum[2] += w * p->getGreen();
                    sum[3] += w * p->getBlue();
                }
                narrowed[(size_t) (y * width + x)] = sum;
            }
    }

    juce::Image result (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    // Rounds a weighted sum back to a byte, clamped to 0 to 255 so that float drift past either
    // end cannot wrap around.
    const auto level = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto& span = rows[(size_t) y];
            Pixel sum {};
            for (size_t k = 0; k < span.weights.size(); ++k)
            {
                const auto& p = narrowed[(size_t) ((span.first + (int) k) * width + x)];
                for (size_t c = 0; c < 4; ++c)
                    sum[c] += span.weights[k] * p[c];
            }
            // Rounding keeps each colour within its alpha, as premultiplied pixels must be.
            const auto alpha = level (sum[0]);
            auto* q = reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));
            q->setARGB (alpha, juce::jmin (alpha, level (sum[1])), juce::jmin (alpha, level (sum[2])), juce::jmin (alpha, level (sum[3])));
        }
    return result;
}
} // namespace lui
