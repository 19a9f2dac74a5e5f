#pragma once

#include <juce_core/juce_core.h>

namespace lira::cli
{
/** Reads a whole argument as one finite number ("-3", "0.5", "1e-2"); false for anything else. */
bool parseDecimal (const juce::String& text, double& value);
} // namespace lira::cli
