#pragma once

#include <juce_core/juce_core.h>

namespace lui
{
/** Letter name and octave of a MIDI note: 60 is "C4", 0 is "C-1", -1 is "B-1". */
juce::String noteNameWithOctave (int note);

/** Letter name of a pitch class: 0 is "C", 10 is "A#" (taken modulo 12). */
juce::String letterNoteName (int note);

/** Spanish name of a pitch class: 0 is "Do", 10 is "La#" (taken modulo 12). */
juce::String spanishNoteName (int note);

/** Root letter and chord suffix: root 9 with type 1 is "Am" (root taken modulo 12, type clamped to 0..7). */
juce::String chordSymbol (int root, int type);

/** Spanish root name and lower-case scale name: root 9 with scale 1 is "La menor" (scale clamped to 0..7). */
juce::String keyDisplayName (int root, int scale);
} // namespace lui
