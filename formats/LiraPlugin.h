#pragma once

#include "engine/LiraProcessor.h"

/** The processor as the plug-in formats and the standalone app make it: the headless core's
    processor with its window. The core itself knows nothing of the editor, so programs that need
    no window (lira-render, the engine tests) never link the GUI. */
class LiraPlugin : public LiraProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
};
