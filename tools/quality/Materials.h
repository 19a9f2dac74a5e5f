#pragma once

#include "support/SungVowels.h"

#include <functional>
#include <string>
#include <vector>

namespace lira::quality
{
enum class Family
{
    uVowels,
    aVowels,
    otherVowels,
    pureTones,
    melodies
};

inline constexpr int numFamilies = 5;

/** Short name used on the command line ("u", "a", "other", "tones", "melody"). */
const char* familyKey (Family family);
/** Column heading. */
const char* familyTitle (Family family);

struct Material
{
    std::string name; // e.g. "u220", "tone440", "melody-low"
    Family family;
    test::SungTake take;

    /** The same notes at ratio times their pitch, with the same vowels, timing, style and seed: what
        a perfect harmony voice would sing. Its pitch track is the take's times the ratio. */
    std::function<test::SungTake (double ratio)> singAt;
};

/** Every sung vowel, pure tone and melody the harmony voices are measured on. */
std::vector<Material> allMaterials (double sampleRate);

/** Pitches of the "u" and "a" vowels. */
const std::vector<double>& vowelPitches();

/** Vowels for the modulation and timbre measures: no vibrato or wander, so every period is alike;
    the formants can be moved as a timbre control would. */
test::SungTake steadyVowel (test::Vowel vowel, double hz, double sampleRate, double formantShiftSemitones = 0.0);
test::SungTake steadySine (double hz, double sampleRate);

/** The middle of a steady take's note, well clear of its onset and end. */
std::pair<int, int> steadyMiddle (const test::SungTake& take, double sampleRate);
} // namespace lira::quality
