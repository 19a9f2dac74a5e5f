#pragma once

namespace lira
{
/** The bottom of a harmony voice's level range, in dB. */
inline constexpr float silentLevelDb = -48.0f;

/** A level at or below this is silence: the engine mutes the voice and its text reads "-inf". */
inline constexpr float mutedLevelDb = -47.9f;
} // namespace lira
