#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** The per-user folder Documents/QK-SONIDO/LIRA, or the folder set by useSettingsFolder; created
    (with its parents) on every call. */
juce::File getSettingsFolder();

/** Puts the settings folder somewhere else for the whole process from now on; an empty File goes back
    to the per-user folder. Returns the folder chosen before (empty when there was none), so a caller
    can put it back. Tests use it so that nothing they do reaches a real user's settings. */
juce::File useSettingsFolder (const juce::File& folder);
} // namespace lira
