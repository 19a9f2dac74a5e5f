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

    float shift = 0.0f;        // semitones; render leaves the last sample's shift here
    float formantRatio = 1.0f; // source read rate inside voiced grains

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** Renders numSamples consecutive samples from source.start on, with each sample's shift.
        Grains are summed a run of samples at a time, which lets the compiler vectorise them. */
    void render (const VoiceSource& source, const float* shifts, float* out, int numSamples) noexcept;

    /** One sample at source.start with the current shift. */
    float render (const VoiceSource& source) noexcept;

    struct Grain
    {
        double sourceCentre = 0.0; // input-ring position of the mark it is cut around
        double centre = 0.0;       // output time of its peak
        float halfWidth = 1.0f, rate = 1.0f, gain = 1.0f;
        float inverseHalfWidth = 1.0f;
        const float* ring = nullptr; // what it is cut from: the residual when voiced, else the input
        double laidAt = 0.0;         // it sounds from this time on, once past centre - halfWidth
    };

    /** Grains laid and not finished. */
    int activeGrains() const noexcept { return poolCount; }
    const Grain& grain (int index) const noexcept { return pool[(size_t) index]; }

    /** The gain that holds the voice at the singer's loudness. */
    float levelGain() const noexcept { return level.currentGain(); }

private:
    static constexpr int runLength = 128;

    void renderRun (const VoiceSource& source, const float* shifts, float* out, int numSamples) noexcept;
    void retireBefore (double time) noexcept;
    void schedule (double now, float shiftNow, const VoiceSource& source) noexcept;
    float ratioFor (float shiftNow) noexcept;

    // The grains that count against the limit, and those to sum in the current run: the ones
    // still sounding when it began and the ones laid during it.
    std::array<Grain, maxGrains> pool {};
    int poolCount = 0;
    double poolFirstEnd = 0.0; // no pool grain ends before this
    std::array<Grain, maxGrains + runLength / 4> runGrains {};
    int runCount = 0;

    double nextSynthTime = 0.0;
    double markFor = -1.0; // the grain time markIndex was found for
    int64_t markIndex = 0;
    float ratioShift = 0.0f, ratio = 1.0f; // the last shift turned into a ratio
    // No grain is due before notBefore, nor before notBeforeAtShift while the shift stays notBeforeShift.
    double notBefore = 0.0, notBeforeAtShift = 0.0;
    float notBeforeShift = 0.0f;

    FundamentalOscillator fundamental;
    LevelMatch level;
};

/** The index of the mark a grain centred at source time target is cut around: the nearer of the
    two marks around it among the newest 1023 (the earlier one on a tie), clamped to the newest and
    oldest. The ring must hold at least one mark. */
int64_t findSourceMark (const MarkRing& marks, double target) noexcept;

/** The period of the voice at mark index, from the marks either side of it: half their distance,
    when both are voiced and it lies within localPeriodLimit of the mark's own period; otherwise
    the mark's period. */
float localPeriod (const MarkRing& marks, int64_t index) noexcept;
inline constexpr float localPeriodLimit = 1.25f;

/** How wide a grain is and how loud, for a mark, a pitch ratio, the spacing it is laid at and the
    rate it is read at. Voiced grains raising the pitch are two spacings wide, so consecutive
    windows add up to one and the residual keeps its envelope smooth; read slower than the singer
    they widen (up to two periods, at a gain that keeps the sum at one) so they still hold as much
    of the voice. Otherwise grains span two source periods, lowering the pitch with a gain that
    makes up for the thinner overlap. */
struct GrainShape
{
    float halfWidth, gain;
};
GrainShape grainShape (const PitchMark& mark, float ratio, float spacing, float rate) noexcept;
} // namespace lira
