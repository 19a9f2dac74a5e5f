#include "model/ValueTexts.h"

#include <cmath>

namespace lira::valueText
{
namespace
{
    // Texts round halves to the even neighbour, unlike the engine.
    int nearestEven (float x) { return (int) std::nearbyint (x); }

    juce::String oneDecimal (float v, bool withPlus) { return (withPlus ? "+" : "") + juce::String (v, 1); }
} // namespace

juce::String level (float decibels)
{
    if (decibels <= -47.9f)
        return "-inf";
    return oneDecimal (decibels, decibels > 0.0f) + " dB";
}

juce::String pan (float position)
{
    const int n = nearestEven (position * 50.0f);
    if (n == 0)
        return "C";
    return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
}

juce::String timbre (float semitones)
{
    return oneDecimal (semitones, semitones > 0.05f);
}

juce::String percent (float fraction)
{
    return juce::String (nearestEven (fraction * 100.0f)) + " %";
}

juce::String milliseconds (float ms)
{
    return juce::String (nearestEven (ms)) + " ms";
}
} // namespace lira::valueText
