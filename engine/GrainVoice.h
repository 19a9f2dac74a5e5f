#pragma once

#include "engine/PitchMark.h"

#include <array>
#include <cstdint>

namespace lira
{
/** Pitch-synchronous overlap-add resynthesis of the singer: two-period grains cut around
    the pitch marks and laid down again at the shifted spacing. */
class GrainVoice
{
public:
    float shift = 0.0f;        // semitones
    float formantRatio = 1.0f; // source read rate inside voiced grains

    void reset() noexcept;

    /** One output sample for time now (the newest input index), latency samples behind the analysis. */
    float render (int64_t now, int latency, float maxPeriod, const float* inputRing, int ringMask, const MarkRing& marks) noexcept;

private:
    struct Grain
    {
        double sourceCentre = 0.0, centre = 0.0;
        float halfWidth = 1.0f, rate = 1.0f, gain = 1.0f;
    };

    std::array<Grain, 16> grains {};
    int grainCount = 0;
    double nextSynthTime = 0.0;
};
} // namespace lira
