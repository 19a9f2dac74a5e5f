#include "panel/PanelFrame.h"

#include "panel/Layout.h"

#include <cmath>

namespace lui
{
namespace
{
const juce::Rectangle<int> wholePanel { 0, 0, (int) layout::designWidth, (int) layout::designHeight };

/** 1 / s, nudged by a unit in the last place where needed so that s times it is exactly 1: the frame is then drawn
    as a plain copy instead of being resampled. */
float exactInverse (float s)
{
    const float inverse = 1.0f / s;
    for (const float candidate : { inverse, std::nextafter (inverse, 0.0f), std::nextafter (inverse, 2.0f * inverse) })
        if (s * candidate == 1.0f)
            return candidate;
    return inverse;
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

juce::RectangleList<int> PanelFrame::update (float newScale, const std::vector<ShownArea>& now, const Painter& paint)
{
    juce::RectangleList<int> areas;
    if (! image.isValid() || newScale != scale)
    {
        scale = newScale;
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (layout::designWidth * scale)),
                             juce::jmax (1, juce::roundToInt (layout::designHeight * scale)), true);
        areas = wholePanel;
    }
    else
    {
        areas = changedAreas (now);
    }

    if (! areas.isEmpty())
        paintInto (areas, paint);
    shown = now;
    return areas;
}

void PanelFrame::paintInto (const juce::RectangleList<int>& designAreas, const Painter& paint)
{
    juce::RectangleList<int> pixels;
    for (const auto& r : designAreas)
        pixels.add (devicePixels (r, scale));
    pixels.clipTo (image.getBounds());
    if (pixels.isEmpty())
        return;

    // The framework fills a path over the clip's bounding box and moves whatever lies past the box's right edge onto
    // its last pixel column. Reaching out to the image's right edge puts that column where a full repaint has it, so
    // every pixel inside the areas comes out exactly as in a full repaint.
    pixels.add ({ image.getWidth() - 1, pixels.getBounds().getY(), 1, 1 });

    for (const auto& r : pixels)
        image.clear (r);

    juce::Graphics g (image);
    g.reduceClipRegion (pixels);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g, designAreas);
}

void PanelFrame::draw (juce::Graphics& g) const
{
    if (! image.isValid())
        return;
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale (exactInverse (scale)));
}

void PanelFrame::forget()
{
    image = {};
    scale = -1.0f;
    shown.clear();
}
} // namespace lui
