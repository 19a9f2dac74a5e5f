#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The latency in milliseconds with at most six significant digits and no trailing zeros: 28, 28.1179. */
juce::String latencyText (float latencyMs);
} // namespace lui
