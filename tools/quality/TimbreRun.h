#pragma once

#include "RigPool.h"

#include "support/SungVowels.h"

#include <vector>

namespace lira::quality
{
/** One vowel at one interval and one timbre setting. */
struct TimbreCell
{
    double pitchCents = 0.0;        // median output pitch against the target
    double envelopeMoved = 0.0;     // semitones, against timbre 0 at the same interval
    double idealMoved = 0.0;        // the same measure on ideal voices whose formants moved by exactly the setting
};

struct TimbreRow
{
    test::Vowel vowel = test::Vowel::a;
    int interval = 0;
    std::vector<TimbreCell> cells;    // one per timbreSettings()
    double neutralAgainstIdeal = 0.0; // timbre 0 against the ideal voice, semitones: 0 when the formants stay put
};

inline constexpr double timbreNoteHz = 220.0;

/** The timbre settings measured, in semitones, the neutral one among them. */
const std::vector<float>& timbreSettings();

/** Renders steady "a" and "u" vowels at 220 Hz through LIRA at -12, -7, 0, +7 and +12 semitones
    and every timbre setting, and measures each output's pitch and how far its spectral envelope
    moved. The ideal beside each: the vowel sung at the target pitch with its formants moved by
    exactly the setting. */
std::vector<TimbreRow> measureTimbre (RigPool& rigs);
} // namespace lira::quality
