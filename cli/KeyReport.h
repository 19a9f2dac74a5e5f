#pragma once

#include "engine/KeyResult.h"

#include <juce_core/juce_core.h>

namespace lira::cli
{
/** "La menor (A minor)" with the key index and confidence, or a line saying no key was found. */
juce::String keyReportText (const KeyResult& result);

/** The same as one JSON object: key (-1 when none), name, englishName, confidence, secondsListened. */
juce::String keyReportJson (const KeyResult& result);
} // namespace lira::cli
