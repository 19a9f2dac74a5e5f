#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace lira
{
/** A parameter value read back from a state block or a preset file. NaN and infinities (texts such
    as "nan", "inf" or "1e999") give nothing, so the caller leaves the parameter alone instead of
    feeding the engine a non-finite value. Finite values beyond float range are brought to its ends;
    the parameter's own range clamps them further. */
inline std::optional<float> storedParameterValue (double value) noexcept
{
    if (! std::isfinite (value))
        return std::nullopt;

    constexpr double largest = std::numeric_limits<float>::max();
    return (float) (value < -largest ? -largest : (value > largest ? largest : value));
}
} // namespace lira
