#pragma once

#include <juce_core/juce_core.h>

namespace lira::cli
{
/** A one-line progress bar on the terminal; silent when standard error is not a terminal. */
class ProgressBar
{
public:
    explicit ProgressBar (juce::String label);
    void update (double fraction);
    void finish();

private:
    juce::String label;
    bool enabled;
    int lastShown = -1;
};
} // namespace lira::cli
