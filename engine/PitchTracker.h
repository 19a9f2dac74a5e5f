#pragma once

#include "engine/Biquad.h"
#include "engine/PeriodFilter.h"
#include "engine/PitchRange.h"
#include "engine/PitchMark.h"
#include "model/Rounding.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lira
{
/** Follows the sung pitch (YIN on a decimated copy) and lays one pitch mark per period. */
class PitchTracker
{
public:
    /** Derives rates and filters and clears every analysis and mark state. */
    void prepare (double sampleRate, float defaultPeriod);

    // processSample, smooth and placeMark run for every input sample, so they are inlined into the
    // caller's loop; the rarer work behind them (a decimated sample, a new mark) stays out of line.

    /** One full-rate sample through the filter chain; true when an analysis hop ran. */
    bool processSample (float x) noexcept
    {
        // One non-finite sample would leave the filter states poisoned for good.
        x = finiteOrZero (x);

        const float y1 = (float) antiAlias1.process (x);
        const float y2 = (float) antiAlias2.process (y1);

        if (++decimationCounter < decimation)
            return false;
        decimationCounter = 0;
        return takeDecimated (y2);
    }

    /** The 900 Hz one-pole low-passed input that marks snap to; call once per sample. */
    float smooth (float x) noexcept
    {
        smoothValue += (finiteOrZero (x) - smoothValue) * c900;
        return smoothValue;
    }

    /** Appends at most one mark, with writePos and the smoothed ring (size mask+1) current. */
    void placeMark (int64_t writePos, const float* smoothRing, int smoothMask) noexcept
    {
        if (lastMark < 0 || markIsDue (writePos))
            appendMark (writePos, smoothRing, smoothMask);
    }

    float getPitchNote() const noexcept { return pitchNote; }
    float getDetectedHz() const noexcept { return detectedHz; }
    const MarkRing& getMarks() const noexcept { return marks; }

    /** The held pitch decision: voiced, the median-filtered period, the misses in a row. */
    const PeriodFilter& getPeriodFilter() const noexcept { return periods; }

    int getDecimation() const noexcept { return decimation; }
    int getHop() const noexcept { return hop; }
    int getMinLag() const noexcept { return minLag; }
    int getMaxLag() const noexcept { return maxLag; }

private:
    static constexpr int ringSize = 1024;
    static constexpr int ringMask = ringSize - 1;
    static constexpr int frameLength = 256;
    static constexpr int longestLag = 254;
    static_assert (longestLag + frameLength <= ringSize, "the analysed stretch fits in the ring");

    /** One decimated sample into the analysis ring; true when an analysis hop ran. */
    bool takeDecimated (float y) noexcept;
    void analyse() noexcept;
    /** Picks the lag of the period in yinBuffer, or -1 when nothing is confident enough
        or the tone lies outside the tracked range. */
    int chooseLag() const noexcept;
    /** The first confident dip (walked down to its floor), else the deepest acceptable one, else -1. */
    int pickDip() const noexcept;
    float refineLag (int tau) const noexcept;

    /** The spacing of marks: the held period while voiced, else the default one. */
    float markSpacing() const noexcept { return periods.isVoiced() ? periods.getPeriod() : defaultPeriod; }

    /** A voiced mark waits until 30 % past its period, for the peak search to see the whole window. */
    bool markIsDue (int64_t writePos) const noexcept
    {
        const double span = markSpacing();
        const double slack = periods.isVoiced() ? 0.3 * span : 0.0;
        return (double) (writePos - lastMark) >= span + slack;
    }

    void appendMark (int64_t writePos, const float* smoothRing, int smoothMask) noexcept;

    double sampleRate = 48000.0;
    float defaultPeriod = 240.0f;

    // Decimated analysis.
    int decimation = 4;
    double decimatedRate = 12000.0;
    Biquad antiAlias1, antiAlias2, dcBlock;
    int decimationCounter = 0;
    // Every sample goes in twice, ringSize apart, so the newest stretch is always contiguous.
    std::array<float, 2 * ringSize> analysisRing {};
    int ringWrite = 0;
    int hop = 70;
    int hopCounter = 0;
    int minLag = 10;
    int maxLag = 160;
    std::vector<float> yinBuffer;

    // Pitch result.
    PeriodFilter periods;
    float pitchNote = -1.0f;
    float detectedHz = 0.0f;

    // Pitch marks.
    float c900 = 0.0f;
    float smoothValue = 0.0f;
    MarkRing marks;
    int64_t lastMark = -1;
};
} // namespace lira
