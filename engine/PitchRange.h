#pragma once

namespace lira
{
/** The lowest sung pitch the engine follows: the pitch tracker's longest lag, the engine's longest period and
    so its latency all follow from it. */
inline constexpr double lowestPitchHz = 75.0;
} // namespace lira
