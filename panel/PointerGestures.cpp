/*
 * Maps fader presses, drags and wheel steps to new normalised values, always clamped to 0..1.
 */
#include "panel/PointerGestures.h"

#include <algorithm>
#include <cmath>

namespace lui::gesture
{
namespace
{
// NaN or infinity becomes 0.
float clamp01 (float v) noexcept { return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f; }
} // namespace

float faderPressValue (float value, float y) noexcept
{
    // The handle sits at faderBottom - faderTravel*value.
    if (std::abs (y - (faderBottom - faderTravel * value)) > faderJumpDistance)
        return clamp01 ((faderBottom - y) / faderTravel);
    return value;
}

float dragValue (bool isFader, float startValue, float startY, float y, bool shift) noexcept
{
    if (isFader)
        return clamp01 (startValue + (startY - y) / faderTravel * (shift ? faderFineFactor : 1.0f));
    // For example, a knob dragged 100 units up from 0.2 reaches 0.2 + 100*0.005 = 0.7.
    return clamp01 (startValue + (startY - y) * (shift ? knobFinePerUnit : knobPerUnit));
}

float wheelValue (float value, float dy) noexcept
{
    return clamp01 (value + dy * wheelPerUnit);
}
} // namespace lui::gesture
