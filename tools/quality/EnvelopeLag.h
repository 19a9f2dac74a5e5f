#pragma once

#include <vector>

namespace lira::quality
{
/** The lag at which output[n] carries input[n - lag], within +-maxLag samples, from the
    cross-correlation of the two signals' 1-ms RMS envelopes. The envelopes still match where a
    pitch shift has changed the waveform, so this aligns any interval; it needs onsets or level
    changes in the signal and is good to about a quarter of a millisecond. */
int envelopeLag (const std::vector<float>& output, const std::vector<float>& input, double sampleRate, int maxLag);
} // namespace lira::quality
