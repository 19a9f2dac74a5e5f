#include "panel/PanelFrame.h"

#include "panel/DevicePixels.h"
#include "panel/Layout.h"
#include "panel/WindowRenderer.h"

#include <cstring>
#include <utility>

namespace lui
{
std::vector<juce::Rectangle<int>> joinedRectangles (std::vector<juce::Rectangle<int>> rects)
{
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t i = 0; i < rects.size() && ! joined; ++i)
            for (size_t j = i + 1; j < rects.size() && ! joined; ++j)
                if (rects[i].expanded (1).intersects (rects[j]))
                {
                    rects[i] = rects[i].getUnion (rects[j]);
                    rects.erase (rects.begin() + (long) j);
                    joined = true;
                }
    }
    return rects;
}

namespace
{
const juce::Rectangle<int> wholePanel { 0, 0, (int) layout::designWidth, (int) layout::designHeight };

bool isOpaquePicture (const juce::Image& underlay, const juce::Image& frame)
{
    return underlay.isValid() && underlay.getFormat() == juce::Image::RGB && underlay.getBounds() == frame.getBounds();
}

/** An RGB picture as ARGB pixels, each fully opaque: what drawing the picture over anything gives, since a pixel without
    transparency drawn over another replaces it. */
juce::Image opaqueCopyOf (const juce::Image& picture)
{
    juce::Image copy (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), false);
    const juce::Image::BitmapData source (picture, 0, 0, picture.getWidth(), picture.getHeight());
    const juce::Image::BitmapData target (copy, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        const auto* from = reinterpret_cast<const juce::PixelRGB*> (source.getLinePointer (y));
        auto* into = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (y));
        for (int x = 0; x < picture.getWidth(); ++x)
            into[x].set (from[x]);
    }
    return copy;
}
} // namespace

juce::Rectangle<int> PanelFrame::devicePixels (juce::Rectangle<int> designArea, float s)
{
    return (designArea.toFloat() * s).getSmallestIntegerContainer();
}

juce::RectangleList<int> PanelFrame::changedAreas (const std::vector<ShownArea>& now) const
{
    if (! image.isValid() || shown.size() != now.size())
        return wholePanel;

    juce::RectangleList<int> changed;
    for (size_t i = 0; i < now.size(); ++i)
    {
        if (shown[i].digest == now[i].digest && shown[i].bounds == now[i].bounds)
            continue;
        changed.add (shown[i].bounds);
        changed.add (now[i].bounds);
    }
    changed.clipTo (wholePanel);
    changed.consolidate();
    return changed;
}

juce::RectangleList<int> PanelFrame::update (float newScale, const std::vector<ShownArea>& now, const Painter& paint,
                                             const juce::Image& underlay)
{
    juce::RectangleList<int> areas;
    if (! image.isValid() || newScale != scale || isOpaquePicture (underlay, image) != opaque)
    {
        scale = newScale;
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (layout::designWidth * scale)),
                             juce::jmax (1, juce::roundToInt (layout::designHeight * scale)), true);
        opaque = isOpaquePicture (underlay, image);
        areas = wholePanel;
    }
    else
    {
        areas = changedAreas (now);
    }

    // Converted once per picture, so each area starts as a plain copy of rows.
    if (opaque && underlay != underlaySource)
    {
        underlaySource = underlay;
        opaqueUnderlay = opaqueCopyOf (underlay);
    }
    if (! areas.isEmpty())
        paintInto (areas, paint, underlay);
    shown = now;
    return areas;
}

namespace
{
void copyPixels (const juce::Image& from, juce::Image& to, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (to, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (target.getLinePointer (y), source.getLinePointer (y), (size_t) (area.getWidth() * target.pixelStride));
}
} // namespace

void PanelFrame::paintInto (const juce::RectangleList<int>& designAreas, const Painter& paint, const juce::Image& underlay)
{
    std::vector<juce::Rectangle<int>> rects;
    for (const auto& r : designAreas)
    {
        const auto pixels = devicePixels (r, scale).getIntersection (image.getBounds());
        if (! pixels.isEmpty())
            rects.push_back (pixels);
    }

    // The framework's renderer makes a few pixels depend on the clip: it blends the first pixel of every run of a fill
    // with its own rounding, it moves whatever lies past the clip's right edge onto the clip's last pixel column, and
    // where a clip is more than one rectangle it rewrites the rows it cuts, which can round a pixel differently. So
    // each rectangle is painted on its own, through a one-rectangle clip that reaches one pixel further on both sides,
    // and those two columns get their pixels back afterwards: inside the rectangle every pixel then comes out exactly
    // as in a full repaint.
    for (const auto& r : joinedRectangles (std::move (rects)))
    {
        const auto clip = r.withLeft (juce::jmax (0, r.getX() - 1)).withRight (juce::jmin (image.getWidth(), r.getRight() + 1));
        std::vector<std::pair<juce::Rectangle<int>, juce::Image>> kept;
        for (const auto& column : { clip.withRight (r.getX()), clip.withLeft (r.getRight()) })
            if (! column.isEmpty())
                kept.emplace_back (column, image.getClippedImage (column).createCopy());

        if (opaque)
            copyPixels (opaqueUnderlay.getClippedImage (r), image, r);
        else
            image.clear (r);
        {
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            g.addTransform (juce::AffineTransform::scale (scale));
            if (! opaque && underlay.isValid())
                drawAtDevicePixel (g, underlay, {}, scale, clip);
            paint (g, juce::RectangleList<int> ((clip.toFloat() / scale).getSmallestIntegerContainer()), clip);
        }
        for (const auto& [column, copy] : kept)
            copyPixels (copy, image, column);
    }
}

void PanelFrame::draw (juce::Graphics& g) const
{
    if (! image.isValid())
        return;
    g.setOpacity (1.0f);
    if (auto* window = dynamic_cast<WindowRenderer*> (&g.getInternalContext()); window != nullptr && opaque)
        if (window->copyOpaqueImage (image, scale))
            return;
    drawAtDevicePixel (g, image, {}, scale);
}

void PanelFrame::forget()
{
    image = {};
    scale = -1.0f;
    shown.clear();
}
} // namespace lui
