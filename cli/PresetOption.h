#pragma once

#include "cli/CommandLine.h"
#include "engine/LiraProcessor.h"

namespace lira::cli
{
/** Applies --preset (factory name, then a user preset of that name) or --preset-file.
    Returns an error message, empty on success or when no preset was asked for. */
juce::String applyPresetOption (LiraProcessor& processor, const Options& options);
} // namespace lira::cli
