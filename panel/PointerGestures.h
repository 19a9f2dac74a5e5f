#pragma once

#include "panel/Layout.h"

namespace lui::gesture
{
/** A fader's travel: value 1 at its top, value 0 at its bottom. */
inline constexpr float faderTravel = layout::faderBottomY - layout::faderTopY;
inline constexpr float faderBottom = layout::faderBottomY;
/** A press further than this from the fader's handle makes it jump to the pointer. */
inline constexpr float faderJumpDistance = 16.0f;
inline constexpr float faderFineFactor = 0.25f;
inline constexpr float knobPerUnit = 0.005f;
inline constexpr float knobFinePerUnit = 0.0012f;
inline constexpr float wheelPerUnit = 0.08f;

/** The value a fader press leaves: the pointer's position when the press is far from the handle, else unchanged. */
float faderPressValue (float value, float y) noexcept;

/** The value a drag reaches from its start: faders follow the pointer over 400 units, knobs cover the range
    in 200 units; shift makes both finer. Moving up increases the value. */
float dragValue (bool isFader, float startValue, float startY, float y, bool shift) noexcept;

/** The value after a wheel step with vertical delta dy. */
float wheelValue (float value, float dy) noexcept;
} // namespace lui::gesture
