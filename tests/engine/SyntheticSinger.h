#pragma once

#include "engine/PitchMark.h"
#include "engine/SignalRings.h"

#include <cmath>
#include <vector>

namespace lira::test
{
/** An input ring filled ahead of time with a signal, and one pitch mark every period, as the
    tracker would lay them for a perfectly steady voice. Positions start at 1 like writePos. */
struct SyntheticSinger
{
    static constexpr int latency = 1344;
    static constexpr float maxPeriod = 640.0f;

    std::vector<float> ring = std::vector<float> (SignalRings::size, 0.0f);
    std::vector<float> signal; // signal[t] is the input at time t
    MarkRing marks;

    SyntheticSinger (const std::vector<float>& input, double period, bool voiced)
        : signal (input)
    {
        for (size_t t = 0; t < input.size() && t < ring.size(); ++t)
            ring[t] = input[t];
        for (double p = 1.0; p < (double) input.size() && marks.count < MarkRing::size; p += period)
            marks.append ({ (int64_t) std::llround (p), (float) period, voiced });
    }

    int length() const noexcept { return (int) std::min (signal.size(), ring.size()); }
};
} // namespace lira::test
