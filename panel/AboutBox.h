#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lui
{
/** The product, its version and its maker. */
juce::String aboutText();

/** Shows the about box ("LIRA", the information icon, aboutText and one "OK" button) without blocking and
    without a callback, themed and scaled like the panel it is opened from. */
void showAboutBox (juce::Component& associated);
} // namespace lui
