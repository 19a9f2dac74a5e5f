#pragma once

#include "engine/PitchMark.h"

#include <cstdint>

namespace lira
{
/** Follows the sung pitch (YIN on a decimated copy) and lays one pitch mark per period. */
class PitchTracker
{
public:
    /** Derives rates and filters and clears every analysis and mark state. */
    void prepare (double sampleRate, float defaultPeriod);

    /** One full-rate sample through the filter chain; true when an analysis hop ran. */
    bool processSample (float x) noexcept;

    /** The 900 Hz one-pole low-passed input that marks snap to; call once per sample. */
    float smooth (float x) noexcept;

    /** Appends at most one mark, with writePos and the smoothed ring (size mask+1) current. */
    void placeMark (int64_t writePos, const float* smoothRing, int ringMask) noexcept;

    float getPitchNote() const noexcept { return pitchNote; }
    float getDetectedHz() const noexcept { return detectedHz; }
    const MarkRing& getMarks() const noexcept { return marks; }

private:
    double sampleRate = 48000.0;
    float defaultPeriod = 240.0f;
    float pitchNote = -1.0f;
    float detectedHz = 0.0f;
    float c900 = 0.0f;
    float smoothValue = 0.0f;
    MarkRing marks;
    int64_t lastMark = -1;
};
} // namespace lira
