#include "model/ValueTexts.h"

#include <cmath>

namespace lira::valueText
{
namespace
{
    // Texts round halves to the even neighbour, unlike the engine.
    int nearestEven (float x) { return (int) std::nearbyint (x); }

    juce::String oneDecimal (float v, bool withPlus) { return (withPlus ? "+" : "") + juce::String (v, 1); }

    /** Values reach the texts through the normalised range (start + steps × interval in float), so a
        legal -0.35 arrives as -0.34999996. Putting it back on its decimal grid first makes a value
        read the same whichever way it came. */
    float onGrid (float v, double step) { return (float) (std::round ((double) v / step) * step); }
} // namespace

juce::String level (float decibels)
{
    if (decibels <= -47.9f)
        return "-inf";
    return oneDecimal (decibels, decibels > 0.0f) + " dB";
}

juce::String pan (float position)
{
    const int n = nearestEven (onGrid (position, 0.001) * 50.0f);
    if (n == 0)
        return "C";
    return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
}

juce::String timbre (float semitones)
{
    semitones = onGrid (semitones, 0.01);
    return oneDecimal (semitones, semitones > 0.05f);
}

juce::String percent (float fraction)
{
    return juce::String (nearestEven (onGrid (fraction, 0.001) * 100.0f)) + " %";
}

juce::String milliseconds (float ms)
{
    return juce::String (nearestEven (onGrid (ms, 0.01))) + " ms";
}
} // namespace lira::valueText
