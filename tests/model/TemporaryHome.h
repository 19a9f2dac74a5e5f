#pragma once

#include <juce_core/juce_core.h>

namespace lira::test
{
/** The folder HOME points at while the model tests run: a fresh temporary folder, removed at the end,
    so no test ever reads or writes the real home folder (Documents, settings, presets). */
juce::File temporaryHome();
} // namespace lira::test
