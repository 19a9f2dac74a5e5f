#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** A font from one of the shared typefaces at a height in design units (the framework's default face when null). */
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height);

/** Draws one line of text into `area` without an ellipsis; a positive `spacing` adds that fraction of the
    font height between letters. */
void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                      juce::Colour colour, juce::Justification justification, float spacing);

/** The width drawTrackedText needs for the text, in design units. */
float trackedTextWidth (const juce::String& text, const juce::Font& font, float spacing);
} // namespace lui
