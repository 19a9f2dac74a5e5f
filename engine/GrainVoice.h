#pragma once

#include "engine/FundamentalOscillator.h"
#include "engine/LevelMatch.h"
#include "engine/PitchMark.h"
#include "engine/VoiceSource.h"

#include <array>
#include <cstdint>

namespace lira
{
/** One harmony voice: pitch-synchronous overlap-add of the singer without its fundamental (grains
    cut around the pitch marks and laid down again at the shifted spacing, so the formants stay
    put), plus the fundamental sung by an oscillator at the shifted pitch, held at the singer's
    loudness. */
class GrainVoice
{
public:
    static constexpr int maxGrains = 16;
    static constexpr int maxSchedulePerCall = 8;
    static constexpr float minSpacing = 16.0f;

    float shift = 0.0f;        // semitones
    float formantRatio = 1.0f; // source read rate inside voiced grains

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** One output sample for time source.now (the newest input index), source.latency samples
        behind the analysis. */
    float render (const VoiceSource& source) noexcept;

    struct Grain
    {
        double sourceCentre = 0.0; // input-ring position of the mark it is cut around
        double centre = 0.0;       // output time of its peak
        float halfWidth = 1.0f, rate = 1.0f, gain = 1.0f;
        float inverseHalfWidth = 1.0f;
        double start = 0.0;             // centre - halfWidth: the first output time it sounds after
        const float* ring = nullptr;    // what it is cut from: the residual when voiced, else the input
    };

    /** Grains scheduled and not finished, sounding or still waiting to start. */
    int activeGrains() const noexcept { return soundingCount + waitingCount; }
    const Grain& grain (int index) const noexcept
    {
        return index < soundingCount ? sounding[(size_t) index] : waiting[(size_t) (index - soundingCount)];
    }

    /** The gain that holds the voice at the singer's loudness. */
    float levelGain() const noexcept { return level.currentGain(); }

private:
    void schedule (double now, const VoiceSource& source) noexcept;
    void addWaiting (const Grain& g) noexcept;

    // Grains are scheduled up to a period ahead; keeping those not yet started apart, ordered by
    // their start, spares the per-sample loop from looking at them.
    std::array<Grain, maxGrains> sounding {}, waiting {};
    int soundingCount = 0, waitingCount = 0;
    double nextSynthTime = 0.0;
    double markFor = -1.0; // the grain time markIndex was found for
    int64_t markIndex = 0;

    FundamentalOscillator fundamental;
    LevelMatch level;
};

/** The index of the mark a grain centred at source time target is cut around: the nearer of the
    two marks around it among the newest 1023 (the earlier one on a tie), clamped to the newest and
    oldest. The ring must hold at least one mark. */
int64_t findSourceMark (const MarkRing& marks, double target) noexcept;

/** How wide a grain is and how loud, for a mark, a pitch ratio and the spacing it is laid at.
    Voiced grains raising the pitch are two spacings wide, so consecutive windows always add up
    to one and the residual keeps its envelope smooth; otherwise grains span two source periods,
    lowering the pitch with a gain that makes up for the thinner overlap. */
struct GrainShape
{
    float halfWidth, gain;
};
GrainShape grainShape (const PitchMark& mark, float ratio, float spacing) noexcept;
} // namespace lira
