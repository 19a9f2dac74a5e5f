#pragma once

#include "model/KeyResult.h"

#include <juce_core/juce_core.h>

namespace lira::cli
{
/** "La menor (A minor)" with the key index and confidence, or a line saying no key was found; a key
    the editor would not have set by itself is followed by a line "sin certeza". */
juce::String keyReportText (const KeyResult& result, bool accepted);

/** The same as one JSON object: key (-1 when none), name, englishName, confidence, secondsListened
    and accepted. */
juce::String keyReportJson (const KeyResult& result, bool accepted);
} // namespace lira::cli
