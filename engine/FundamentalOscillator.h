#pragma once

#include "engine/FundamentalSplit.h"

#include <array>

namespace lira
{
/** Sings a harmony voice's fundamental partial. It turns exactly once from one grain centre to
    the next, so it always lands on the pitch the grains are laid at, and takes each grain's
    partial amplitude and phase, reaching them one grain later so it never jumps.

    When the grains themselves put much at the new fundamental (neighbouring partials of a
    bright vowel folded there), the tone leans towards their phase so the two add up instead of
    cancelling; at small intervals the grains put next to nothing there and the partial's own
    phase stands. */
class FundamentalOscillator
{
public:
    void reset() noexcept;

    /** A grain laid at centre, the next one spacing later, cut around a mark with this partial. */
    void addSegment (double centre, float spacing, const Partial& partial) noexcept;

    /** Adds the tone to a run of samples from time first on that hold what the grains sounded
        (runs follow each other), hearing the grains' fundamental on the way. */
    void addTo (double first, float* samples, int numSamples) noexcept;

private:
    struct Segment
    {
        double centre = 0.0;
        float spacing = 1.0f;
        Partial partial;
    };

    void begin (const Segment& segment) noexcept;

    static constexpr int capacity = 64;
    std::array<Segment, capacity> pending {};
    int head = 0, count = 0;

    static constexpr int lanes = 4;

    float re = 1.0f, im = 0.0f, turnRe = 1.0f, turnIm = 0.0f;
    // The turns of the tone and the guide taken 0 to lanes times, for samples side by side.
    float turnPowersRe[lanes + 1] {}, turnPowersIm[lanes + 1] {}, guidePowersRe[lanes + 1] {}, guidePowersIm[lanes + 1] {};
    // The partial's own phase through the segment, without the lean: the grains are heard against it.
    float guideRe = 1.0f, guideIm = 0.0f, guideTurnRe = 1.0f, guideTurnIm = 0.0f;
    float heardRe = 0.0f, heardIm = 0.0f;
    int heardSamples = 0;
    double heardAverageRe = 0.0, heardAverageIm = 0.0;
    double lean = 0.0; // phase added to every partial's, towards the grains' fundamental
    float amplitude = 0.0f, amplitudeTarget = 0.0f, amplitudeStep = 0.0f;
    int rampLeft = 0;
};
} // namespace lira
