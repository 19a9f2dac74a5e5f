#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** The per-user folder Documents/QK-SONIDO/LIRA, created (with its parents) on every call. */
juce::File getSettingsFolder();
} // namespace lira
