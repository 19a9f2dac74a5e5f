/*
 * Turns MIDI note numbers, chord types and scale indices into display text by reducing each note
 * to a pitch class in 0..11, negative notes included, then looking it up in the letter or Spanish
 * name table and appending an octave number, chord suffix or scale name.
 */
#include "model/MusicText.h"

#include "model/HarmonyTables.h"

#include <array>

namespace lui
{
namespace
{
    constexpr std::array<const char*, 12> spanishNoteNames { "Do", "Do#", "Re", "Re#", "Mi", "Fa",
                                                             "Fa#", "Sol", "Sol#", "La", "La#", "Si" };

    constexpr std::array<const char*, 8> lowerCaseScaleNames { "mayor", "menor", "menor armónica", "menor melódica",
                                                               "dórico", "frigio", "lidio", "mixolidio" };

    int pitchClass (int note) noexcept
    {
        // C++ % keeps the dividend's sign, so -1 % 12 is -1, and adding 12 gives 11, which is B.
        const int remainder = note % 12;
        return remainder < 0 ? remainder + 12 : remainder;
    }

    /** Truncating division, as the display has always counted: note -1 reads B-1. */
    int octaveOf (int note) noexcept { return note / 12 - 1; }

    juce::String letterName (int note) { return lira::harmony::noteNames[(size_t) pitchClass (note)]; }
} // namespace

juce::String letterNoteName (int note) { return letterName (note); }

juce::String spanishNoteName (int note) { return spanishNoteNames[(size_t) pitchClass (note)]; }

juce::String noteNameWithOctave (int note)
{
    return letterName (note) + juce::String (octaveOf (note));
}

juce::String chordSymbol (int root, int type)
{
    return letterName (root) + lira::harmony::chordAt (type).symbol;
}

juce::String keyDisplayName (int root, int scale)
{
    // The scale index is clamped to 0..7, so an out-of-range scale shows the nearest name, and
    // fromUTF8 keeps the accented letters intact.
    return juce::String (spanishNoteNames[(size_t) pitchClass (root)]) + " "
         + juce::String::fromUTF8 (lowerCaseScaleNames[(size_t) juce::jlimit (0, 7, scale)]);
}
} // namespace lui
