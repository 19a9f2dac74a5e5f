#include "panel/PanelTexts.h"

#include "look/Text.h"

namespace lui
{
namespace
{
    const juce::Typeface::Ptr& typefaceFor (const Assets& assets, Face face)
    {
        switch (face)
        {
            case Face::light: return assets.light;
            case Face::medium: return assets.medium;
            case Face::mono: break;
        }
        return assets.mono;
    }
} // namespace

juce::Font fontFor (const Assets& assets, const FixedText& box)
{
    return makeFont (typefaceFor (assets, box.face), box.height);
}

float widthIn (const Assets& assets, const juce::String& text, const FixedText& box)
{
    return trackedTextWidth (text, fontFor (assets, box), box.spacing);
}

void drawFixedText (juce::Graphics& g, const Assets& assets, const juce::String& text, const FixedText& box,
                    juce::Colour colour, juce::Justification justification)
{
    // Out of a repaint's reach (its box with a font height to spare) the font is not even made.
    if (! g.clipRegionIntersects (box.area.expanded (box.height).getSmallestIntegerContainer()))
        return;
    drawTrackedText (g, text, box.area, fontFor (assets, box), colour, justification, box.spacing);
}
} // namespace lui
