#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** Draws an image one image pixel per device pixel, its top-left corner on a whole device pixel, in a context whose
    transform is a plain scale of `deviceScale` device pixels per design unit. Such a draw is a copy, never a
    resampling, and gives the same pixels whatever part of it the clip lets through.

    `deviceClip` is the device rectangle the context's clip is known to be, or empty when that is not known. */
inline void drawAtDevicePixel (juce::Graphics& g, const juce::Image& image, juce::Point<int> devicePixel, float deviceScale,
                               juce::Rectangle<int> deviceClip = {})
{
    // Only the part the clip can reach: the framework cuts the image's outline down to the clip row by row, for every
    // strip of the image outside it, so the closer the part fits the clip the less it does. The design-unit clip
    // bounds only give the clip to within a design unit, hence the exact device clip where the caller knows it.
    const auto reach = deviceClip.isEmpty() ? (g.getClipBounds().toFloat() * deviceScale).getSmallestIntegerContainer().expanded (1)
                                            : deviceClip;
    const juce::Rectangle<int> whole { devicePixel.x, devicePixel.y, image.getWidth(), image.getHeight() };
    const auto visible = whole.getIntersection (reach);
    if (visible.isEmpty())
        return;
    const auto part = visible == whole ? image : image.getClippedImage (visible - devicePixel);

    // The framework copies an image without resampling only when its place lands within 1/8 of a pixel past a whole
    // pixel; the round trip through 1 / scale can land a hair short of it. A sixteenth of a pixel to the right and
    // down keeps the place inside that window; the copy still starts on the whole pixel.
    constexpr float nudge = 1.0f / 16.0f;
    g.drawImageTransformed (part, juce::AffineTransform::translation ((float) visible.getX() + nudge, (float) visible.getY() + nudge)
                                      .scaled (1.0f / deviceScale));
}
} // namespace lui
