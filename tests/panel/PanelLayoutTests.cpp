#include "panel/HarmonyOrb.h"
#include "panel/Layout.h"
#include "panel/VoiceStrips.h"

#include <gtest/gtest.h>

#include <cmath>

// Elements painted near each other must keep apart wherever the layout constants put them: a label drawn
// over a frame or an arc reads as a fault in the panel.

namespace
{
namespace layout = lui::layout;
using Rect = layout::Rect;

/** Distance from a point to the nearest point of a rectangle (0 inside it). */
float distanceTo (Rect r, layout::Point p)
{
    const float dx = std::max ({ r.getX() - p.x, 0.0f, p.x - r.getRight() });
    const float dy = std::max ({ r.getY() - p.y, 0.0f, p.y - r.getBottom() });
    return std::hypot (dx, dy);
}

Rect orbLabelBox (int k)
{
    const auto centre = layout::orbPoint (layout::orbLabelRadius, juce::degreesToRadians ((float) k * 30.0f - 90.0f));
    return lui::orbLabelText (centre, true).area;   // the large label, in the largest box
}
} // namespace

TEST (PanelLayout, OrbLabelsKeepClearOfTheBoxesAboveAndTheKnobsBelow)
{
    for (int k = 0; k < 12; ++k)
    {
        const auto label = orbLabelBox (k);
        EXPECT_FALSE (label.intersects (layout::inputBox)) << "label " << k << " " << label.toString();
        EXPECT_FALSE (label.intersects (layout::keyBox)) << "label " << k << " " << label.toString();
        // A knob's arc and the track under it fill a ring; the label must stay outside its outer edge.
        for (int knob = 0; knob < layout::numOutputKnobs; ++knob)
            EXPECT_GT (distanceTo (label, layout::outputKnobCentre (knob)), layout::knobReach (layout::outputKnobRadius))
                << "label " << k << ", output knob " << knob;
    }
}

TEST (PanelLayout, EachStripsTextsEndBeforeItsLevelBar)
{
    for (int i = 0; i < lira::numVoices; ++i)
    {
        const auto bar = layout::stripLevelBar (i);
        EXPECT_TRUE (layout::stripDisplay (i).contains (bar)) << "voice " << i;
        for (const auto* box : { &lui::stripTitleText, &lui::stripNoteText, &lui::stripStepText, &lui::stripCaptionText })
        {
            const auto text = lui::inStrip (*box, i).area;
            EXPECT_FALSE (text.intersects (bar)) << "voice " << i << ", " << text.toString();
            EXPECT_TRUE (layout::stripDisplay (i).contains (text)) << "voice " << i << ", " << text.toString();
        }
    }
}
