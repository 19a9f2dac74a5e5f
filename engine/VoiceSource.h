#pragma once

#include "engine/FundamentalSplit.h"
#include "engine/PitchMark.h"

#include <cstdint>

namespace lira
{
/** Everything a harmony voice reads to render a run of samples from time start on. */
struct VoiceSource
{
    int64_t start; // time of the first sample: the newest input index when it was written
    int latency;
    float maxPeriod;
    const float* input;    // the singer
    const float* residual; // the singer without its fundamental partial
    int ringMask;
    const MarkRing& marks;
    const FundamentalSplit& partials;
    const float* sourcePower; // per sample of the run: smoothed power of the input latency samples earlier
};
} // namespace lira
