#include "engine/PitchTracker.h"

#include <cmath>

namespace lira
{
void PitchTracker::prepare (double newSampleRate, float newDefaultPeriod)
{
    sampleRate = newSampleRate;
    defaultPeriod = newDefaultPeriod;
    pitchNote = -1.0f;
    detectedHz = 0.0f;
    c900 = (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * 900.0 / sampleRate));
    smoothValue = 0.0f;
    marks.clear();
    lastMark = -1;
}

bool PitchTracker::processSample (float) noexcept
{
    return false;
}

float PitchTracker::smooth (float x) noexcept
{
    smoothValue += (x - smoothValue) * c900;
    return smoothValue;
}

void PitchTracker::placeMark (int64_t, const float*, int) noexcept
{
}
} // namespace lira
