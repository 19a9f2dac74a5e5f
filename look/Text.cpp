#include "look/Text.h"

namespace lui
{
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface == nullptr)
        return juce::Font (height);
    return juce::Font (typeface).withHeight (height);
}

void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                      juce::Colour colour, juce::Justification justification, float spacing)
{
    // Laying out the glyphs costs more than drawing them: a repaint that cannot reach the text (its box with a font
    // height to spare all round for the glyphs' overhang) leaves it out.
    if (! g.clipRegionIntersects (area.expanded (font.getHeight()).getSmallestIntegerContainer()))
        return;
    g.setColour (colour);
    g.setFont (spacing > 0.0f ? font.withExtraKerningFactor (spacing) : font);
    g.drawText (text, area, justification, false);
}

float trackedTextWidth (const juce::String& text, const juce::Font& font, float spacing)
{
    return (spacing > 0.0f ? font.withExtraKerningFactor (spacing) : font).getStringWidthFloat (text);
}
} // namespace lui
