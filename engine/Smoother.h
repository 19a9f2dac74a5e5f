#pragma once

#include <cmath>

namespace lira
{
/** One-pole glide towards a target; targets move once per block, the value every sample. */
struct Smoother
{
    float current = 0.0f;
    float target = 0.0f;
    float coefficient = 1.0f;

    static float coefficientFor (double sampleRate, double milliseconds) noexcept
    {
        return (float) (1.0 - std::exp (-1.0 / (sampleRate * milliseconds * 0.001)));
    }

    void setTime (double sampleRate, double milliseconds) noexcept { coefficient = coefficientFor (sampleRate, milliseconds); }
    void reset (float value) noexcept { current = target = value; }
    float next() noexcept { return current += (target - current) * coefficient; }
};
} // namespace lira
