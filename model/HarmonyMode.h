#pragma once

namespace lira
{
/** How the harmony voices find their notes. The values are the "mode" parameter's choice indices
    (its items "Escala", "MIDI", "Acordes"), so saved sessions and presets keep meaning the same. */
enum class HarmonyMode
{
    scale = 0,   // steps of the chosen key and scale above or below the sung note
    midi = 1,    // the notes held on a MIDI keyboard
    chord = 2    // tones of the chosen chord
};

inline constexpr int numHarmonyModes = 3;

/** The mode a choice index names (the raw parameter value truncated, as every choice is read). */
inline constexpr HarmonyMode harmonyModeAt (int choiceIndex) noexcept { return static_cast<HarmonyMode> (choiceIndex); }

inline constexpr int choiceIndexOf (HarmonyMode mode) noexcept { return static_cast<int> (mode); }

/** The raw "mode" parameter value that selects a mode. */
inline constexpr float choiceValueOf (HarmonyMode mode) noexcept { return (float) choiceIndexOf (mode); }
} // namespace lira
