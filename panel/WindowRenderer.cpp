/*
 * Extends the software renderer so a fully opaque image can be written into the window's pixels
 * with row copies instead of per-pixel blending. `copyOpaqueImage` checks the current clip,
 * opacity, formats and transform; if any of them would make the copy differ from a normal draw, it
 * returns false so the caller can draw the image the usual way. `WindowRendererLookAndFeel`
 * becomes the framework's default look and feel for its lifetime and gives each window paint a
 * `WindowRenderer` as its graphics context.
 */
#include "panel/WindowRenderer.h"

#include <cstring>

namespace lui
{
bool WindowRenderer::copyOpaqueImage (const juce::Image& opaque, float deviceScale)
{
    using RectangleListRegion = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>::RectangleListRegion;

    auto& state = *stack;
    // With no clip, nothing would be visible, so the draw counts as done.
    if (state.clip == nullptr)
        return true;   // nothing of it would show
    const auto* region = dynamic_cast<const RectangleListRegion*> (state.clip.get());
    // The copy is only allowed for a rectangle-list clip, full opacity, no transparency layer, and
    // ARGB on both sides, so that raw pixel rows mean the same thing in source and target.
    if (region == nullptr || state.transparencyLayerAlpha != 1.0f || state.fillType.colour.getAlpha() != 255
        || opaque.getFormat() != juce::Image::ARGB || state.image.getFormat() != juce::Image::ARGB)
        return false;

    // Placed as the framework places an image drawn with drawAtDevicePixel's transform: it copies without resampling
    // only when the whole transform is a translation whose fraction, in 1/256 pixel, leaves the top three bits clear,
    // and then it rounds the translation to the nearest pixel.
    constexpr float nudge = 1.0f / 16.0f;
    const auto t = state.transform.getTransformWith (juce::AffineTransform::translation (nudge, nudge).scaled (1.0f / deviceScale));
    constexpr float tolerance = 0.002f;
    // Any rotation, skew or scale beyond 0.002 would make the framework resample the image, which
    // a plain copy cannot reproduce.
    if (std::abs (t.mat01) >= tolerance || std::abs (t.mat10) >= tolerance || std::abs (t.mat00 - 1.0f) >= tolerance
        || std::abs (t.mat11 - 1.0f) >= tolerance)
        return false;
    const auto tx = (int) (t.getTranslationX() * 256.0f);
    const auto ty = (int) (t.getTranslationY() * 256.0f);
    // The translation is held in 1/256 pixel, and bits 5 to 7 must be clear. For example, 10.05
    // becomes 2572 (fraction 12), which passes and rounds to pixel 10; 10.2 becomes 2611 (fraction
    // 51, bit 5 set), which returns false.
    if (((tx | ty) & 224) != 0)
        return false;
    const juce::Rectangle<int> placed { (tx + 128) >> 8, (ty + 128) >> 8, opaque.getWidth(), opaque.getHeight() };

    const juce::Image::BitmapData source (opaque, juce::Image::BitmapData::readOnly);
    // `reach` limits the placed image to the target's bounds; each clip rectangle is then cut down
    // to it.
    const auto reach = placed.getIntersection (state.image.getBounds());
    for (const auto& r : region->clip)
    {
        const auto area = r.getIntersection (reach);
        if (area.isEmpty())
            continue;
        const juce::Image::BitmapData target (state.image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                              juce::Image::BitmapData::writeOnly);
        // Both images are ARGB, so a row of the area takes the same number of bytes in source and
        // target.
        const auto rowBytes = (size_t) area.getWidth() * (size_t) target.pixelStride;
        for (int y = 0; y < area.getHeight(); ++y)
            std::memcpy (target.getLinePointer (y), source.getPixelPointer (area.getX() - placed.getX(), area.getY() - placed.getY() + y),
                         rowBytes);
    }
    return true;
}

WindowRendererLookAndFeel::WindowRendererLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

WindowRendererLookAndFeel::~WindowRendererLookAndFeel()
{
    // The default is reset only while it is still this object, so a default installed later is
    // left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

std::unique_ptr<juce::LowLevelGraphicsContext> WindowRendererLookAndFeel::createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                                               juce::Point<int> origin,
                                                                                               const juce::RectangleList<int>& initialClip)
{
    // Every window paint gets a fresh renderer for that image, origin and clip.
    return std::make_unique<WindowRenderer> (imageToRenderOn, origin, initialClip);
}
} // namespace lui
