/*
 * Shared painting helpers for knob arcs and button lamps, plus the mapping from a control id to
 * the parameter it edits and to the place and size of its value bubble. drawKnobArc turns the
 * value into an angle through knobAngle. parameterForControl, bubbleText and bubbleBox together
 * place and size a bubble.
 */
#include "panel/PanelDrawing.h"

#include "look/Palette.h"
#include "model/ParameterIds.h"
#include "panel/ControlIds.h"
#include "panel/KnobParameters.h"
#include "panel/Layout.h"

#include <array>
#include <cmath>

namespace lui
{
float knobAngle (float normalised) noexcept
{
    // The knob sweeps 270 degrees (3π/2) starting from -135 degrees (-3π/4), so a value of 0.5
    // lands straight up at 0.
    return normalised * 4.712389f - 2.3561945f;
}

void drawKnobArc (juce::Graphics& g, juce::Point<float> centre, float radius, float normalised, juce::Colour colour,
                  bool bipolar, bool active)
{
    const float arcRadius = layout::knobArcRadius (radius);
    // The test box is the arc's square grown by 3, which covers the 4-wide halo stroke that
    // reaches 2 past the arc.
    if (! g.clipRegionIntersects (juce::Rectangle<float> (centre.x - arcRadius, centre.y - arcRadius, 2.0f * arcRadius, 2.0f * arcRadius)
                                      .expanded (3.0f).getSmallestIntegerContainer()))
        return;   // a repaint that cannot reach the arc skips tracing it
    const float a = knobAngle (normalised);

    juce::Path arc;
    // A bipolar arc always spans from the top to the pointer's angle, on whichever side the
    // pointer is.
    if (bipolar)
        arc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, juce::jmin (a, 0.0f), juce::jmax (a, 0.0f), true);
    else
        arc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, -2.3561945f, a, true);

    g.setColour (colour.withAlpha (active ? 0.3f : 0.1f));
    g.strokePath (arc, juce::PathStrokeType (4.0f));
    g.setColour (active ? colour : colour.withAlpha ((juce::uint8) 0x59));
    g.strokePath (arc, juce::PathStrokeType (2.2f));

    // Angles run clockwise from straight up and y grows downwards, so x follows sin and y follows
    // -cos. The pointer runs from 0.2 to 0.72 of the radius.
    const float s = std::sin (a);
    const float c = std::cos (a);
    g.setColour (colourWhite.withAlpha (active ? 0.95f : 0.6f));
    g.drawLine (centre.x + s * 0.2f * radius, centre.y - c * 0.2f * radius,
                centre.x + s * 0.72f * radius, centre.y - c * 0.72f * radius, 2.2f);
}

void drawGlowDash (juce::Graphics& g, juce::Rectangle<float> button, juce::Colour colour, bool show)
{
    if (! show)
        return;

    const auto dash = layout::glowDash (button);
    g.setColour (colour.withAlpha ((juce::uint8) 0x59));
    // The halo overhangs the dash by 2 on each side, at a fixed height of 6.2. Its width is kept
    // non-negative.
    g.fillRoundedRectangle ({ dash.getX() - 2.0f, dash.getY() - 2.0f, juce::jmax (0.0f, dash.getWidth() + 4.0f), 6.2f }, 2.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (dash, 1.0f);
}

std::optional<ControlParameter> parameterForControl (int id)
{
    for (int i = 0; i < lira::numVoices; ++i)
    {
        for (int k = 0; k < layout::numVoiceKnobs; ++k)
        {
            if (id != control::voiceKnob (i, k))
                continue;
            const auto centre = layout::voiceKnobCentre (i, k);
            // The first matching id wins. A voice knob's bubble hangs 41.5 below the knob's
            // centre, and a fader's bubble hangs at a fixed y of 762.
            return ControlParameter { lira::ids::voice (i, voiceKnobSuffixes[(size_t) k]), { centre.x, centre.y + 41.5f } };
        }
        if (id == control::voiceFader (i))
            return ControlParameter { lira::ids::voice (i, lira::ids::lvl), { layout::faderX (i), 762.0f } };
    }
    for (int k = 0; k < layout::numOutputKnobs; ++k)
    {
        if (id != control::outputKnob (k))
            continue;
        const auto centre = layout::outputKnobCentre (k);   // the bubble stands just above the knob's arc
        return ControlParameter { outputKnobIds[(size_t) k], { centre.x, centre.y - 80.0f } };
    }
    return std::nullopt;
}

juce::String bubbleText (const juce::RangedAudioParameter& parameter)
{
    return parameter.getName (40) + ": " + parameter.getCurrentValueAsText();
}

juce::Rectangle<float> bubbleBox (juce::Point<float> anchor, float textWidth) noexcept
{
    // Adds 18 units of padding, 9 per side. For example, a 100-wide text gives a 118-wide box
    // starting 59 left of the anchor.
    const float w = textWidth + 18.0f;
    return { anchor.x - w / 2.0f, anchor.y, w, 20.0f };
}
} // namespace lui
