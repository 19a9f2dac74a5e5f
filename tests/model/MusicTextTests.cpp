/*
 * Checks the lui text helpers for note names with octave, chord symbols and Spanish key names,
 * including how each one treats numbers outside the usual range.
 */
#include "model/MusicText.h"

#include <gtest/gtest.h>

TEST (MusicText, NoteNamesWithOctave)
{
    // The cases fix MIDI 60 as C4 and 12 as C0; -1 is written as B-1, the same text as 11.
    const std::pair<int, const char*> cases[] { { 60, "C4" }, { 69, "A4" }, { 66, "F#4" }, { 0, "C-1" },
                                                { 127, "G9" }, { -1, "B-1" }, { 11, "B-1" }, { 12, "C0" } };
    for (const auto& [note, text] : cases)
        EXPECT_EQ (lui::noteNameWithOctave (note), text) << note;
}

TEST (MusicText, ChordSymbolsWrapTheRootAndClampTheType)
{
    struct Case { int root, type; const char* text; };
    // Roots wrap by twelve (21 and -3 both give A). Chord types clamp to the ends: 9 gives the
    // same text as the last type, dim, and -1 gives the plain major symbol.
    const Case cases[] { { 9, 1, "Am" }, { 6, 3, "F#maj7" }, { 0, 0, "C" }, { 0, 9, "Cdim" }, { 0, -1, "C" },
                         { 21, 4, "Am7" }, { -3, 2, "A7" }, { 2, 5, "Dsus4" }, { 4, 6, "Esus2" } };
    for (const auto& c : cases)
        EXPECT_EQ (lui::chordSymbol (c.root, c.type), c.text) << c.root << " " << c.type;
}

TEST (MusicText, KeyNamesAreSpanishWithTheScaleInLowerCase)
{
    struct Case { int root, scale; const char* utf8; };
    // Scale numbers past either end clamp: 12 gives mixolidio and -5 gives mayor. The accented
    // names are given as UTF-8 bytes and compared through fromUTF8.
    const Case cases[] { { 9, 1, "La menor" }, { 0, 0, "Do mayor" }, { 0, 12, "Do mixolidio" }, { -3, 0, "La mayor" },
                         { 2, 2, "Re menor arm\xc3\xb3nica" }, { 7, 4, "Sol d\xc3\xb3rico" }, { 11, -5, "Si mayor" } };
    for (const auto& c : cases)
        EXPECT_EQ (lui::keyDisplayName (c.root, c.scale), juce::String::fromUTF8 (c.utf8)) << c.root << " " << c.scale;
}
