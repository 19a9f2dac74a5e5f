#include "ArtKit.h"

namespace artwork
{
/** The level fader's cap: 150 x 120 pixels, drawn by the panel into 100 x 80 design units centred on the
    fader's value, so the visible cap is small and the rest of the picture holds its shadow. */
juce::Image paintFaderCap()
{
    constexpr float scale = 1.5f;   // pixels per design unit, as in the panel at its largest
    juce::Image image (juce::Image::ARGB, 150, 120, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    const art::Point c { 50.0f, 40.0f };
    const art::Rect body { c.x - 22.0f, c.y - 13.0f, 44.0f, 26.0f };
    juce::Path shape;
    shape.addRoundedRectangle (body, 4.0f);
    art::softShadow (g, shape, 7.0f, { 0.0f, 5.0f }, 0.85f);

    // Brushed metal, lit from above; a darker waist where the fingers rest.
    juce::ColourGradient metal = juce::ColourGradient::vertical (juce::Colour (0xff4a5761u), body.getY(),
                                                                 juce::Colour (0xff141a1fu), body.getBottom());
    metal.addColour (0.45, juce::Colour (0xff2a333au));
    metal.addColour (0.55, juce::Colour (0xff1f262cu));
    g.setGradientFill (metal);
    g.fillPath (shape);

    // Grip ridges above and below the index line.
    for (int r = 0; r < 4; ++r)
    {
        for (float sign : { -1.0f, 1.0f })
        {
            const float y = c.y + sign * (4.0f + 2.3f * (float) r);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (art::Rect (body.getX() + 4.0f, y, body.getWidth() - 8.0f, 0.7f));
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillRect (art::Rect (body.getX() + 4.0f, y + 0.7f, body.getWidth() - 8.0f, 0.5f));
        }
    }

    // Index line at the cap's centre, where the fader's value lies.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (art::Rect (body.getX() + 1.5f, c.y - 1.2f, body.getWidth() - 3.0f, 2.4f));
    g.setColour (lui::colourIce.withAlpha (0.9f));
    g.fillRect (art::Rect (body.getX() + 2.0f, c.y - 0.6f, body.getWidth() - 4.0f, 1.2f));

    // Bevel: a lit top lip and a dark outline.
    juce::Path lip;
    lip.addRoundedRectangle (body.reduced (0.8f), 3.2f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.28f), body.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), body.getY() + 9.0f));
    g.strokePath (lip, juce::PathStrokeType (0.8f));
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.strokePath (shape, juce::PathStrokeType (0.7f));
    return image;
}
} // namespace artwork
