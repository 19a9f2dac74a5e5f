#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace lui
{
/** The panel's warning colour: bypass engaged, a muted voice, a failed key detection. */
inline const juce::Colour colourCoral { 0xffff7a6au };

/** A knob's value arc around its body and its pointer. Angles run clockwise from straight up and the control
    sweeps 270 degrees; a bipolar arc grows from the top towards either side. */
void drawKnobArc (juce::Graphics& g, juce::Point<float> centre, float radius, float normalised, juce::Colour colour,
                  bool bipolar, bool active);

/** A button's lamp: a short bright dash with a soft halo, centred on the button 8.5 below its top. */
void drawGlowDash (juce::Graphics& g, juce::Rectangle<float> button, juce::Colour colour, bool show);

/** Angle of a knob's pointer in radians, clockwise from straight up: -135 degrees at 0, +135 degrees at 1. */
float knobAngle (float normalised) noexcept;

/** The parameter a knob or fader edits and the point its value bubble hangs from. */
struct ControlParameter
{
    juce::String parameterId;
    juce::Point<float> anchor;
};

/** For a knob or fader id its parameter and bubble anchor; nothing for any other id. */
std::optional<ControlParameter> parameterForControl (int id);

/** The bubble's text: the parameter's name (at most 40 characters), a colon and its current value text. */
juce::String bubbleText (const juce::RangedAudioParameter& parameter);

/** The bubble's box for a text of the given width, hanging centred from the anchor. */
juce::Rectangle<float> bubbleBox (juce::Point<float> anchor, float textWidth) noexcept;
} // namespace lui
