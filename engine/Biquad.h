/*
 * Holds one biquad filter as five coefficients already divided by a0 and two state values. Each
 * set method recomputes the coefficients from sample rate, corner frequency and Q without touching
 * s1 and s2, and process runs one sample through them. The defaults pass the input through
 * unchanged until a design is set.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace lira
{
/** Second-order section in double precision, transposed direct form II, with the
    audio-equaliser cookbook designs. A new design keeps the filter state. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    double process (double x) noexcept
    {
        // In transposed form the output is b0 times x plus the first state; the states then carry
        // the feed-forward terms minus the feedback of y into the next two samples.
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void clear() noexcept { s1 = s2 = 0.0; }

    void setLowPass (double sampleRate, double frequency, double q) noexcept
    {
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosw = std::cos (w), alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
        b0 = b2 = (1.0 - cosw) / 2.0 / a0;
        b1 = (1.0 - cosw) / a0;
        a1 = -2.0 * cosw / a0;
        a2 = (1.0 - alpha) / a0;
    }

    void setHighPass (double sampleRate, double frequency, double q) noexcept
    {
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosw = std::cos (w), alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
        b0 = b2 = (1.0 + cosw) / 2.0 / a0;
        b1 = -(1.0 + cosw) / a0;
        a1 = -2.0 * cosw / a0;
        a2 = (1.0 - alpha) / a0;
    }

    void setHighShelf (double sampleRate, double frequency, double q, double gainDb) noexcept
    {
        // A is the square root of the linear shelf gain, so +6 dB gives A of about 1.41 and a gain
        // of about 2 above the corner.
        const double A = std::pow (10.0, gainDb / 40.0);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosw = std::cos (w), alpha = std::sin (w) / (2.0 * q), rootA = 2.0 * std::sqrt (A) * alpha;
        const double a0 = (A + 1.0) - (A - 1.0) * cosw + rootA;
        b0 = A * ((A + 1.0) + (A - 1.0) * cosw + rootA) / a0;
        b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cosw) / a0;
        b2 = A * ((A + 1.0) + (A - 1.0) * cosw - rootA) / a0;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cosw) / a0;
        a2 = ((A + 1.0) - (A - 1.0) * cosw - rootA) / a0;
    }

private:
    static constexpr double pi = juce::MathConstants<double>::pi;
};
} // namespace lira
