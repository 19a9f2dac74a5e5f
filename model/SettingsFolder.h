#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** The per-user folder "QK-SONIDO"/"LIRA" inside the user's Documents folder. It is created (with any
    missing parents) on every call; a failure to create it is ignored. */
juce::File getSettingsFolder();
} // namespace lira
