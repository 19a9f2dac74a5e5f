/*
 * Caches a static part of the panel as a device-resolution image, rebuilt whenever the context's
 * pixel scale differs from the cached scale.
 */
#include "panel/PrerenderedLayer.h"

#include "panel/DevicePixels.h"

namespace lui
{
PrerenderedLayer::PrerenderedLayer (juce::Rectangle<float> designBounds, std::function<void (juce::Graphics&)> paint)
    : bounds (designBounds), painter (std::move (paint))
{
}

void PrerenderedLayer::rebuild (float s)
{
    scale = s;
    // The area is grown by one pixel so antialiased edges at the rim are not cut off. The origin
    // places the image back at its device position.
    const auto pixels = (bounds * s).getSmallestIntegerContainer().expanded (1);
    origin = pixels.getPosition();
    image = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s).translated ((float) -origin.x, (float) -origin.y));
    painter (g);
}

void PrerenderedLayer::draw (juce::Graphics& g, juce::Rectangle<int> deviceClip)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (s <= 0.0f)
        return;
    if (! image.isValid() || s != scale)
        rebuild (s);

    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    drawAtDevicePixel (g, image, origin, scale, deviceClip);
}
} // namespace lui
