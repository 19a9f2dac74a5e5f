#pragma once

#include "engine/PitchMark.h"

#include <array>
#include <cstdint>

namespace lira
{
/** The fundamental partial of the voice at one pitch mark: a cosine with this amplitude, at this
    phase on the mark's position. */
struct Partial
{
    float amplitude = 0.0f;
    float phase = 0.0f;
};

/** Fits a cosine of the given period to the ring around centre, under a Hann window two periods
    long (which sees no other harmonic of that period). The phase is the cosine's at centre. */
Partial measureFundamental (const float* ring, int ringMask, double centre, float period) noexcept;

/** Splits the singer in two: the fundamental partial, measured once per voiced pitch mark, and
    the rest, written sample by sample into a residual ring. Harmony voices shift the residual
    grain by grain, which keeps the formants where they are, and sing the fundamental with an
    oscillator of their own: a grain two source periods wide cannot carry a partial that holds
    most of a soft voice's energy to another octave, but an oscillator can. */
class FundamentalSplit
{
public:
    void reset() noexcept;

    /** Once per sample after the pitch marks: measures any new marks, then writes residual[now]
        = input[now] - the fundamental, extrapolated from the newest voiced mark. */
    void process (int64_t now, const float* input, float* residual, int ringMask, const MarkRing& marks) noexcept;

    /** The partial of mark n (zero for unvoiced marks); valid for the newest MarkRing::size marks. */
    const Partial& operator[] (int64_t n) const noexcept { return partials[(size_t) (n & MarkRing::mask)]; }

private:
    void measure (int64_t n, const PitchMark& mark, const float* input, int ringMask) noexcept;
    void follow (const PitchMark& mark, const Partial& partial, int64_t now) noexcept;

    std::array<Partial, MarkRing::size> partials {};
    int64_t marksSeen = 0;

    // The last voiced measurement, whose phase against the next one gives the partial's own
    // frequency: the tracker's period lags a vibrato, the partial's phase does not.
    bool haveLast = false;
    double lastCentre = 0.0, lastPhase = 0.0;
    double frequency = 0.0; // radians per sample

    // The subtracted cosine: a unit phasor turning at the partial's frequency, and an amplitude
    // that moves to each new mark's value over one period so the residual never steps.
    double re = 1.0, im = 0.0, turnRe = 1.0, turnIm = 0.0;
    float amplitude = 0.0f, amplitudeTarget = 0.0f, amplitudeStep = 0.0f;
    int rampLeft = 0;
};
} // namespace lira
