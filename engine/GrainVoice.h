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
    static constexpr int maxGrains = 16;
    static constexpr int maxSchedulePerCall = 8;
    static constexpr float minSpacing = 16.0f;

    float shift = 0.0f;        // semitones
    float formantRatio = 1.0f; // source read rate inside voiced grains

    void reset() noexcept;

    /** One output sample for time now (the newest input index), latency samples behind the analysis. */
    float render (int64_t now, int latency, float maxPeriod, const float* inputRing, int ringMask, const MarkRing& marks) noexcept;

    struct Grain
    {
        double sourceCentre = 0.0; // input-ring position of the mark it is cut around
        double centre = 0.0;       // output time of its peak
        float halfWidth = 1.0f, rate = 1.0f, gain = 1.0f;
        float inverseHalfWidth = 1.0f;
        double start = 0.0; // centre - halfWidth: the first output time it sounds after
    };

    /** Grains scheduled and not finished, sounding or still waiting to start. */
    int activeGrains() const noexcept { return soundingCount + waitingCount; }
    const Grain& grain (int index) const noexcept
    {
        return index < soundingCount ? sounding[(size_t) index] : waiting[(size_t) (index - soundingCount)];
    }

private:
    void schedule (double now, int latency, float maxPeriod, const MarkRing& marks) noexcept;
    void addWaiting (const Grain& g) noexcept;

    // Grains are scheduled up to a period ahead; keeping those not yet started apart, ordered by
    // their start, spares the per-sample loop from looking at them.
    std::array<Grain, maxGrains> sounding {}, waiting {};
    int soundingCount = 0, waitingCount = 0;
    double nextSynthTime = 0.0;
};

/** The mark a grain centred at source time target is cut around: the nearer of the two marks
    around it among the newest 1023 (the earlier one on a tie), clamped to the newest and oldest.
    The ring must hold at least one mark. */
const PitchMark& findSourceMark (const MarkRing& marks, double target) noexcept;
} // namespace lira
