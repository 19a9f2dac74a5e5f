#pragma once

#include <vector>

namespace lira::quality
{
/** The lag at which output[n] carries input[n - lag], within +-maxLag samples, from the
    cross-correlation of the two signals' RMS envelopes (32-ms Hann window, 1-ms steps, mean taken
    out). The envelopes still match where a pitch shift has changed the waveform, so this aligns
    any interval by the notes' onsets, ends and level changes; across a shift it lands within a few
    milliseconds, as the level's wander sounds a little different through the formants at another
    pitch. */
int envelopeLag (const std::vector<float>& output, const std::vector<float>& input, double sampleRate, int maxLag);
} // namespace lira::quality
