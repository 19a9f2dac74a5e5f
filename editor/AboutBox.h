#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lui
{
/** The product, its version and its maker. */
juce::String aboutText();

/** Shows the about box with one "OK" button, without blocking and without a callback. */
void showAboutBox (juce::Component& associated);
} // namespace lui
