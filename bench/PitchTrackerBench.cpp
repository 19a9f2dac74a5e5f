#include "engine/PitchTracker.h"
#include "engine/SignalRings.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double rate = 48000.0;

/** One second of input through the tracker exactly as the processor drives it: smoothed ring,
    filter chain and analysis, mark placement. Target: 300 times faster than real time. */
void runTracker (benchmark::State& state, const std::vector<float>& input)
{
    lira::PitchTracker tracker;
    std::vector<float> smoothRing (lira::SignalRings::size, 0.0f);
    tracker.prepare (rate, (float) (rate * 0.005));
    int64_t writePos = 0;

    for (auto _ : state)
    {
        for (const float x : input)
        {
            ++writePos;
            smoothRing[(size_t) lira::SignalRings::index (writePos)] = tracker.smooth (x);
            benchmark::DoNotOptimize (tracker.processSample (x));
            tracker.placeMark (writePos, smoothRing.data(), lira::SignalRings::mask);
        }
        benchmark::DoNotOptimize (tracker.getPitchNote());
    }

    // Seconds of audio per second of work.
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

void PitchTrackerVoiced (benchmark::State& state)
{
    static const auto sung = lira::test::sungTone (220.0, rate, (int) rate, 0.4f, 30.0);
    runTracker (state, sung);
}

void PitchTrackerSilent (benchmark::State& state)
{
    static const auto quiet = lira::test::silence ((int) rate);
    runTracker (state, quiet);
}
} // namespace

BENCHMARK (PitchTrackerVoiced)->Unit (benchmark::kMillisecond);
BENCHMARK (PitchTrackerSilent)->Unit (benchmark::kMillisecond);
