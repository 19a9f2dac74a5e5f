#pragma once

#include "model/VoiceCount.h"

#include <juce_core/juce_core.h>

namespace lira::ids
{
inline constexpr const char* mode = "mode";
inline constexpr const char* root = "root";
inline constexpr const char* scale = "scale";
inline constexpr const char* chRoot = "chRoot";
inline constexpr const char* chType = "chType";
inline constexpr const char* harm = "harm";
inline constexpr const char* width = "width";
inline constexpr const char* dbl = "dbl";
inline constexpr const char* air = "air";
inline constexpr const char* glide = "glide";
inline constexpr const char* outmode = "outmode";
inline constexpr const char* bypass = "bypass";
/** Chord mode follows the chords heard on the chord source; added after the first 48, so older states keep their indices. */
inline constexpr const char* chFollow = "chFollow";

/** Per-voice suffixes in layout order. */
inline constexpr const char* on = "on";
inline constexpr const char* step = "step";
inline constexpr const char* lvl = "lvl";
inline constexpr const char* pan = "pan";
inline constexpr const char* tim = "tim";
inline constexpr const char* hum = "hum";
inline constexpr const char* del = "del";
inline constexpr const char* solo = "solo";
inline constexpr const char* mute = "mute";

/** "v" + voice index (0..3) + "_" + suffix, e.g. voice (0, on) = "v0_on". */
inline juce::String voice (int index, const char* suffix)
{
    return "v" + juce::String (index) + "_" + suffix;
}
} // namespace lira::ids

namespace lira
{
/** Texts in the sources are UTF-8. */
inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
} // namespace lira
