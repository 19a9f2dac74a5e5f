#pragma once

#include "engine/FundamentalSplit.h"
#include "engine/PitchMark.h"

#include <cstdint>

namespace lira
{
/** Everything a harmony voice reads to render the sample at time now. */
struct VoiceSource
{
    int64_t now;
    int latency;
    float maxPeriod;
    const float* input;    // the singer
    const float* residual; // the singer without its fundamental partial
    int ringMask;
    const MarkRing& marks;
    const FundamentalSplit& partials;
    float sourcePower; // smoothed power of the input latency samples ago, what the voice is cut from
};
} // namespace lira
