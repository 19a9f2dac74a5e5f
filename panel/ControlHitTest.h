#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The control id under a point in design units, or -1. Areas are tried in a fixed order and the first match
    wins, so where a knob circle and a fader track overlap the knob takes the press. The lamp that switches
    chord following is there only while it is shown (in chord mode). */
int controlAt (juce::Point<float> p, bool followLampShown = false) noexcept;
} // namespace lui
