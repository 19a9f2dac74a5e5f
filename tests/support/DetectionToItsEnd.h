#pragma once

#include "engine/LiraProcessor.h"

#include <functional>
#include <memory>

namespace lira::test
{
/** Opens a window on the processor, or returns null for a run with none. */
using EditorOpener = std::function<std::unique_ptr<juce::AudioProcessorEditor> (LiraProcessor&)>;

/** Runs a detection to its end on an A-minor piece over a band, ticked only by the processor's own
    timer, and expects the detected key applied and the detector no longer fed afterwards. An editor
    made by openEditor is open from the start and closed after the first second. */
void expectDetectionRunsToItsEnd (const EditorOpener& openEditor);
} // namespace lira::test
