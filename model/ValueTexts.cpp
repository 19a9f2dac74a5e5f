#include "model/ValueTexts.h"

#include <cmath>
#include <cstring>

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

    /** The pan reads from L50 to R50. */
    constexpr double panSteps = 50.0;

    bool isSpace (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::isWhitespace (c) || c == 0xa0 || c == 0x202f; // no-break spaces too
    }

    /** Lower case for the letters the texts use, accented capitals included: towlower leaves those
        alone in the C locale a host may run in. */
    juce::juce_wchar lowerCase (juce::juce_wchar c)
    {
        const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7);
        return capital ? c + 0x20 : c;
    }

    /** Text as the readers compare it: without spaces, in lower case. */
    juce::String folded (const juce::String& text)
    {
        juce::String result;
        for (auto c : text)
            if (! isSpace (c))
                result += lowerCase (c);
        return result;
    }

    /** Folded, with a decimal comma read as a point. */
    juce::String foldedNumber (const juce::String& text) { return folded (text).replaceCharacter (',', '.'); }

    juce::String withoutUnit (const juce::String& text, const char* unit)
    {
        return text.endsWith (unit) ? text.dropLastCharacters ((int) std::strlen (unit)) : text;
    }

    /** A plain decimal number (sign, digits, at most one point) and nothing else. */
    std::optional<double> decimal (const juce::String& text)
    {
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;
        int digits = 0;
        bool point = false;
        for (; ! p.isEmpty(); ++p)
        {
            if (juce::CharacterFunctions::isDigit (*p))
                ++digits;
            else if (*p == '.' && ! point)
                point = true;
            else
                return std::nullopt;
        }
        if (digits == 0)
            return std::nullopt;
        return text.getDoubleValue();
    }

    using Show = juce::String (*) (float);

    /** The value nearest the typed number, on the text's decimal grid within half a shown step,
        that shows the typed text itself. A text can stand for values near its number rather than
        at it: "-47.9 dB" is -47.89 (-47.9 already reads "-inf"), "+0.0 dB" is a hair above zero.
        A lenient form that no value shows ("50" for "50 %") reads as its number. */
    float showingTheText (Show show, double number, double grid, double halfStep, const juce::String& typed)
    {
        const double base = std::round (number / grid);
        const int reach = (int) std::ceil (halfStep / grid - 1.0e-9);
        for (int k = 0; k <= reach; ++k)
            for (const int side : { 1, -1 })
            {
                const auto value = (float) ((base + side * k) * grid);
                if (foldedNumber (show (value)) == typed)
                    return value;
            }
        return (float) number;
    }
} // namespace

juce::String level (float decibels)
{
    if (decibels <= mutedLevelDb)
        return "-inf";
    return oneDecimal (decibels, decibels > 0.0f) + " dB";
}

std::optional<float> levelFromText (const juce::String& text)
{
    const auto typed = foldedNumber (text);
    const auto number = withoutUnit (typed, "db");
    if (number == "-inf")
        return silentLevelDb;
    const auto decibels = decimal (number);
    if (! decibels)
        return std::nullopt;
    return showingTheText (level, *decibels, 0.01, 0.05, typed);
}

juce::String pan (float position)
{
    const int n = nearestEven (onGrid (position, 0.001) * (float) panSteps);
    if (n == 0)
        return "C";
    return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
}

std::optional<float> panFromText (const juce::String& text)
{
    // "L18", "C", "R18"; a bare number counts steps to the right ("-18" is L18).
    const auto typed = foldedNumber (text);
    if (typed == "c")
        return 0.0f;
    const bool left = typed.startsWithChar ('l'), right = typed.startsWithChar ('r');
    const auto digits = left || right ? typed.substring (1) : typed;
    if ((left || right) && (digits.startsWithChar ('-') || digits.startsWithChar ('+')))
        return std::nullopt;
    const auto steps = decimal (digits);
    if (! steps)
        return std::nullopt;
    return showingTheText (pan, (left ? -*steps : *steps) / panSteps, 0.001, 0.5 / panSteps, typed);
}

juce::String timbre (float semitones)
{
    semitones = onGrid (semitones, 0.01);
    return oneDecimal (semitones, semitones > 0.05f);
}

std::optional<float> timbreFromText (const juce::String& text)
{
    const auto typed = foldedNumber (text);
    const auto semitones = decimal (typed);
    if (! semitones)
        return std::nullopt;
    return showingTheText (timbre, *semitones, 0.01, 0.05, typed);
}

juce::String percent (float fraction)
{
    return juce::String (nearestEven (onGrid (fraction, 0.001) * 100.0f)) + " %";
}

std::optional<float> percentFromText (const juce::String& text)
{
    const auto typed = foldedNumber (text);
    const auto hundredths = decimal (withoutUnit (typed, "%"));
    if (! hundredths)
        return std::nullopt;
    return showingTheText (percent, *hundredths / 100.0, 0.001, 0.005, typed);
}

juce::String milliseconds (float ms)
{
    return juce::String (nearestEven (onGrid (ms, 0.01))) + " ms";
}

std::optional<float> millisecondsFromText (const juce::String& text)
{
    const auto typed = foldedNumber (text);
    const auto ms = decimal (withoutUnit (typed, "ms"));
    if (! ms)
        return std::nullopt;
    return showingTheText (milliseconds, *ms, 0.01, 0.5, typed);
}

juce::String onOff (bool on) { return on ? "On" : "Off"; }

std::optional<bool> onOffFromText (const juce::String& text)
{
    const auto typed = folded (text);
    for (const char* onText : { "on", "1", "true", "yes" })
        if (typed == onText)
            return true;
    for (const char* offText : { "off", "0", "false", "no" })
        if (typed == offText)
            return false;
    return std::nullopt;
}

juce::String choice (const juce::StringArray& items, int index) { return items[index]; }

std::optional<int> choiceFromText (const juce::StringArray& items, const juce::String& text)
{
    const auto typed = folded (text);
    for (int i = 0; i < items.size(); ++i)
        if (folded (items[i]) == typed)
            return i;
    return std::nullopt;
}
} // namespace lira::valueText
