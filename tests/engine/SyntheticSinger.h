#pragma once

#include "engine/FundamentalSplit.h"
#include "engine/Latency.h"
#include "engine/LevelMatch.h"
#include "engine/PitchMark.h"
#include "engine/SignalRings.h"
#include "engine/VoiceSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lira::test
{
/** An input ring filled ahead of time with a signal, and one pitch mark every period, as the
    tracker would lay them for a perfectly steady voice. Marks, the fundamental split and the
    source power are brought up to each time a voice asks for (times only move forward).
    Positions start at 1 like writePos. */
struct SyntheticSinger
{
    static constexpr double rate = 48000.0;
    static inline const int latency = latencySamplesAt (rate);
    static inline const float maxPeriod = maxPeriodAt (rate);

    std::vector<float> ring = std::vector<float> (SignalRings::size, 0.0f);
    std::vector<float> residual = std::vector<float> (SignalRings::size, 0.0f);
    std::vector<float> signal; // signal[t] is the input at time t
    std::vector<PitchMark> planned;
    MarkRing marks;
    FundamentalSplit split;
    float sourcePower = 0.0f;

    SyntheticSinger (const std::vector<float>& input, double period, bool voiced)
        : signal (input)
    {
        for (size_t t = 0; t < input.size() && t < ring.size(); ++t)
            ring[t] = input[t];
        for (double p = 1.0; p < (double) length(); p += period)
            planned.push_back ({ (int64_t) std::llround (p), (float) period, voiced });
    }

    int length() const noexcept { return (int) std::min (signal.size(), ring.size()); }

    /** What a voice reads at time t. */
    VoiceSource at (int64_t t)
    {
        static const float coefficient = LevelMatch::powerCoefficient (rate);
        for (; time < t; ++time)
        {
            const int64_t now = time + 1;
            while (next < planned.size() && planned[next].position <= now)
                marks.append (planned[next++]);
            split.process (now, ring.data(), residual.data(), SignalRings::mask, marks);
            const int64_t source = now - latency;
            const float x = source >= 0 && source < length() ? signal[(size_t) source] : 0.0f;
            sourcePower += (x * x - sourcePower) * coefficient;
        }
        return { t, latency, maxPeriod, ring.data(), residual.data(), SignalRings::mask, marks, split, &sourcePower };
    }

private:
    int64_t time = 0;
    size_t next = 0;
};
} // namespace lira::test
