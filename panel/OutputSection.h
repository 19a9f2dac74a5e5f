#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** Lit segments of an output meter: 3 dB each, none at -48 dB and below, all 16 from 0 dB. */
int meterSegments (float level) noexcept;

/** Colour of meter segment s: cyan, then yellow from the 12th, red for the top two. */
juce::Colour meterSegmentColour (int segment) noexcept;
} // namespace lui
