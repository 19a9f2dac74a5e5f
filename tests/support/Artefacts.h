#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lira::test
{
/** Saves a PNG for review in the folder CTest names in LIRA_TEST_ARTEFACTS (nothing when unset). */
void saveArtefact (const juce::Image& image, const juce::String& name);
} // namespace lira::test
