#include "panel/Content.h"

#include "panel/Layout.h"

#include <cmath>

namespace lui
{
Content::Content (LiraProcessor& p)
    : processor (p), assets (getSharedAssets())
{
    setOpaque (true);
    setSize ((int) layout::designWidth, (int) layout::designHeight);
}

void Content::tick (double dt)
{
    clockSeconds += dt;
    repaint();
}

void Content::paint (juce::Graphics& g)
{
    paintBackground (g);
}

void Content::paintBackground (juce::Graphics& g)
{
    // Resampling the big picture is costly, so it is redone only when the device pixel scale moves.
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! cachedBackground.isValid() || std::abs (s - cachedScale) > 0.01f)
    {
        cachedScale = s;
        const auto w = juce::roundToInt (layout::designWidth * s);
        const auto h = juce::roundToInt (layout::designHeight * s);
        cachedBackground = assets->background.isValid()
                               ? assets->background.rescaled (w, h, juce::Graphics::highResamplingQuality)
                               : juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    }

    if (cachedBackground.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageTransformed (cachedBackground, juce::AffineTransform::scale (1.0f / s));
}
} // namespace lui
