/*
 * Times one grain voice shifting a steady 220 Hz tone, 512 samples per iteration, against a mark
 * ring filled with evenly spaced pitch marks one period apart. The sample clock restarts at 20000
 * once it passes 150000, so every iteration reads the same range of positions.
 */
#include "engine/GrainVoice.h"
#include "engine/Latency.h"
#include "engine/SignalRings.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** One grain voice rendering 512 samples of a steady 220 Hz voice; argument: shift in semitones. */
void grainVoice (benchmark::State& state)
{
    constexpr double rate = 48000.0, period = rate / 220.0;
    constexpr int blockSize = 512;
    const auto tone = lira::test::sungTone (220.0, rate, lira::SignalRings::size);
    lira::MarkRing marks;
    // Marks go at every period from sample 1 until the ring holds its full count; at 48 kHz a
    // period is about 218.18 samples, so positions round to 1, 219, 437 and so on.
    for (double p = 1.0; marks.count < lira::MarkRing::size; p += period)
        marks.append ({ (int64_t) std::llround (p), (float) period, true });

    // No partials measured: the voice shifts the whole tone grain by grain.
    const lira::FundamentalSplit noPartials;
    const float power = 0.01f;
    lira::GrainVoice voice;
    voice.prepare (rate);
    voice.shift = (float) state.range (0);
    const int latency = lira::latencySamplesAt (rate);
    const float maxPeriod = lira::maxPeriodAt (rate);
    int64_t now = 20000;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            sum += voice.render ({ ++now, latency, maxPeriod, tone.data(), tone.data(), lira::SignalRings::mask, marks, noPartials, &power });
        benchmark::DoNotOptimize (sum);
        if (now > 150000)
            now = 20000;
    }
    // With kIsRate the counter is divided by elapsed time, giving seconds of audio rendered per
    // second: each iteration is 512/48000, about 10.7 ms of audio.
    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (grainVoice)->ArgName ("shift")->Arg (0)->Arg (7)->Arg (-12)->Arg (12)->Unit (benchmark::kMicrosecond);
