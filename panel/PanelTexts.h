#pragma once

#include "look/Assets.h"

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The three faces every text of the panel is set in. */
enum class Face
{
    light,
    medium,
    mono
};

/** A one-line text in a box of fixed size, in design units: the box, the face, the type height and the extra
    letter spacing (a fraction of the height). The framework cuts off whatever does not fit the box, so every
    text drawn in one must fit it. */
struct FixedText
{
    juce::Rectangle<float> area;
    Face face;
    float height;
    float spacing = 0.0f;

    /** The same text set in a box moved by (dx, dy): the strips repeat their boxes, the orb moves its labels. */
    FixedText movedBy (float dx, float dy) const { return { area.translated (dx, dy), face, height, spacing }; }
};

juce::Font fontFor (const Assets& assets, const FixedText& box);

/** The width a text needs in the box's face, height and spacing. */
float widthIn (const Assets& assets, const juce::String& text, const FixedText& box);

void drawFixedText (juce::Graphics& g, const Assets& assets, const juce::String& text, const FixedText& box,
                    juce::Colour colour, juce::Justification justification);
} // namespace lui
