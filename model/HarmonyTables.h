/*
 * Holds the constant lookup tables for harmony: note names, scales and chords as pitch classes
 * above a root, the interval menu items, and step counts for each item. The accessors clamp any
 * index into range.
 */
#pragma once

#include <algorithm>
#include <array>

namespace lira::harmony
{
inline constexpr std::array<const char*, 12> noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

struct Scale
{
    const char* name;
    std::array<int, 7> pitchClasses;
};

// Each scale lists its seven pitch classes in semitones above the root, so seven scale steps cover
// one octave.
inline constexpr std::array<Scale, 8> scales { {
    { "Mayor",          { 0, 2, 4, 5, 7, 9, 11 } },
    { "Menor natural",  { 0, 2, 3, 5, 7, 8, 10 } },
    { "Menor armónica", { 0, 2, 3, 5, 7, 8, 11 } },
    { "Menor melódica", { 0, 2, 3, 5, 7, 9, 11 } },
    { "Dórico",         { 0, 2, 3, 5, 7, 9, 10 } },
    { "Frigio",         { 0, 1, 3, 5, 7, 8, 10 } },
    { "Lidio",          { 0, 2, 4, 6, 7, 9, 11 } },
    { "Mixolidio",      { 0, 2, 4, 5, 7, 9, 10 } },
} };

struct Chord
{
    const char* name;
    const char* symbol;
    int toneCount;
    std::array<int, 5> tones;
};

// Only the first toneCount entries of tones are used; the rest of the five-slot array is zero.
inline constexpr std::array<Chord, 8> chords { {
    { "Mayor",      "",     3, { 0, 4, 7 } },
    { "Menor",      "m",    3, { 0, 3, 7 } },
    { "Séptima",    "7",    4, { 0, 4, 7, 10 } },
    { "Mayor 7",    "maj7", 4, { 0, 4, 7, 11 } },
    { "Menor 7",    "m7",   4, { 0, 3, 7, 10 } },
    { "Sus4",       "sus4", 3, { 0, 5, 7 } },
    { "Sus2",       "sus2", 3, { 0, 2, 7 } },
    { "Disminuido", "dim",  3, { 0, 3, 6 } },
} };

/** Interval items: label and word are shown apart by the editor, joined by one space in the parameter. */
inline constexpr std::array<const char*, 9> intervalLabels { "-8", "-6", "-5", "-3", "0", "+3", "+5", "+6", "+8" };
inline constexpr std::array<const char*, 9> intervalWords { "OCTAVA", "SEXTA", "QUINTA", "TERCERA", "UNÍSONO",
                                                            "TERCERA", "QUINTA", "SEXTA", "OCTAVA" };

/** Steps through the scale per interval item, and through the chord (±9 means ± the chord's tone count). */
inline constexpr std::array<int, 9> scaleSteps { -7, -5, -4, -2, 0, 2, 4, 5, 7 };
// With a three-tone chord, +9 walks three chord tones up, which lands on the root an octave
// higher; a four-tone chord walks four.
inline constexpr int chordCountMarker = 9;
inline constexpr std::array<int, 9> chordSteps { -chordCountMarker, -3, -2, -1, 0, 1, 2, 3, chordCountMarker };

// Out-of-range indices clamp to the ends; for example, scaleAt(12) gives Mixolidio and
// intervalIndex(-1) gives 0.
inline const Scale& scaleAt (int index) noexcept { return scales[(size_t) std::clamp (index, 0, 7)]; }
inline const Chord& chordAt (int index) noexcept { return chords[(size_t) std::clamp (index, 0, 7)]; }
inline int intervalIndex (int index) noexcept { return std::clamp (index, 0, 8); }
inline const char* intervalLabel (int index) noexcept { return intervalLabels[(size_t) intervalIndex (index)]; }
inline const char* intervalWord (int index) noexcept { return intervalWords[(size_t) intervalIndex (index)]; }
} // namespace lira::harmony
