#include "ArtKit.h"

#include "look/Text.h"

#include <cmath>

namespace artwork
{
/** The maker's mark, 500 x 200 pixels, drawn by the panel into 80 x 32 design units: a ring holding a
    short sound wave, then QK over SONIDO. */
juce::Image paintLogo (const Sources& sources)
{
    juce::Image image (juce::Image::ARGB, 500, 200, true);
    juce::Graphics g (image);
    const auto& assets = *sources.assets;

    // Emblem.
    const art::Point c { 100.0f, 100.0f };
    const float r = 76.0f;
    juce::ColourGradient rim (lui::colourIce, c.x - r, c.y - r, lui::colourCyan.withAlpha (0.85f), c.x + r, c.y + r, false);
    g.setGradientFill (rim);
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 11.0f);

    juce::Path wave;
    for (int i = 0; i <= 200; ++i)
    {
        const float t = (float) i / 200.0f;
        const float x = c.x - r * 0.62f + t * r * 1.24f;
        const float envelope = std::sin (t * juce::MathConstants<float>::pi);
        const float y = c.y - std::sin (t * juce::MathConstants<float>::twoPi * 2.0f) * r * 0.36f * envelope;
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    g.setColour (lui::colourCyan);
    g.strokePath (wave, juce::PathStrokeType (11.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Letters: the initials large, the word under them in the medium face so it survives the small size.
    g.setGradientFill (juce::ColourGradient::vertical (lui::colourIce, 20.0f, lui::colourIce.withAlpha (0.85f), 110.0f));
    g.setFont (lui::makeFont (assets.medium, 104.0f).withExtraKerningFactor (0.04f));
    g.drawText ("QK", art::Rect (206.0f, 6.0f, 294.0f, 104.0f), juce::Justification::centredLeft, false);
    lui::drawTrackedText (g, "SONIDO", { 210.0f, 114.0f, 290.0f, 70.0f }, lui::makeFont (assets.medium, 66.0f),
                          lui::colourCyan.interpolatedWith (lui::colourIce, 0.55f), juce::Justification::centredLeft, 0.1f);
    return image;
}
} // namespace artwork
