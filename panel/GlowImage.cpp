/*
 * Renders a one-colour radial fade into an ARGB image sized for the current device pixel scale and
 * blits it at a byte-stepped opacity. `draw` turns the alpha into that byte, reads the context's
 * physical pixel scale, calls `rebuild` when there is no image yet or the scale has moved by more
 * than 0.01, and hands the image and its device-pixel `origin` to `drawAtDevicePixel`. `rebuild`
 * and `draw` share `image`, `origin` and `scale`.
 */
#include "panel/GlowImage.h"

#include "panel/DevicePixels.h"

#include <cmath>

namespace lui
{
GlowImage::GlowImage (juce::Point<float> c, float r, juce::Colour k)
    : centre (c), radius (r), colour (k.withAlpha (1.0f))
{
}

void GlowImage::rebuild (float s)
{
    scale = s;
    const float cx = centre.x * s;
    const float cy = centre.y * s;
    const float r = radius * s;
    // One spare pixel before the disc's corner and ceil(diameter) + 3 across, so every pixel the
    // fade touches lies inside. Example: centre x 400, radius 270, scale 2 gives cx 800, r 540,
    // origin.x = 260 - 1 = 259, size = 1080 + 3 = 1083.
    origin = { (int) std::floor (cx - r) - 1, (int) std::floor (cy - r) - 1 };
    const int size = (int) std::ceil (2.0f * r) + 3;

    image = juce::Image (juce::Image::ARGB, size, size, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Distance is taken from each pixel's centre; alpha falls from 1 at the centre to 0 at
            // r, and pixels at or past r keep the cleared image's transparency.
            const float dx = (float) (origin.x + x) + 0.5f - cx;
            const float dy = (float) (origin.y + y) + 0.5f - cy;
            const float a = 1.0f - std::sqrt (dx * dx + dy * dy) / r;
            if (a > 0.0f)
                pixels.setPixelColour (x, y, colour.withAlpha (a));
        }
}

void GlowImage::draw (juce::Graphics& g, float alpha, juce::Rectangle<int> deviceClip)
{
    const auto opacity = drawnOpacity (alpha);
    if (opacity == 0)
        return;
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A non-positive scale would give a zero or negative r, which the fade divides by.
    if (s <= 0.0f)
        return;
    if (! image.isValid() || std::abs (s - scale) > 0.01f)
        rebuild (s);

    // Placed on whole device pixels, so the framework blits it instead of resampling; the opacity goes back to the
    // same byte.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity ((float) opacity / 255.0f);
    drawAtDevicePixel (g, image, origin, scale, deviceClip);
}
} // namespace lui
