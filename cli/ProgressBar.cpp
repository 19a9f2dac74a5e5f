/*
 * Draws a percentage bar on standard error, overwriting the same line each time.
 */
#include "cli/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace lira::cli
{
ProgressBar::ProgressBar (juce::String text) : label (std::move (text)), enabled (isatty (STDERR_FILENO) != 0) {}

void ProgressBar::update (double fraction)
{
    const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
    // Redraws only when the whole percentage changes; 37% draws 14 '#' and 26 '.'.
    if (! enabled || percent == lastShown)
        return;
    lastShown = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    std::fprintf (stderr, "\r%s [%s%s] %3d%%", label.toRawUTF8(), juce::String::repeatedString ("#", filled).toRawUTF8(),
                  juce::String::repeatedString (".", width - filled).toRawUTF8(), percent);
    std::fflush (stderr);
}

void ProgressBar::finish()
{
    // Ends the line only if a bar was drawn, and resets so the bar can start again.
    if (enabled && lastShown >= 0)
        std::fprintf (stderr, "\n");
    lastShown = -1;
}
} // namespace lira::cli
