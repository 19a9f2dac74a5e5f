#include "engine/ChordFollower.h"
#include "support/PlayedChords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>

namespace
{
constexpr double rate = 48000.0;

/** Sixteen strummed chords, muted strums and rests among them: every frame has sound to analyse. */
const std::vector<float>& strummedProgression()
{
    static const auto take = lira::test::playProgression (lira::test::Playing::strum, 16, rate, 5u);
    return take.samples;
}

/** One second of 48 kHz audio per iteration in blocks of 256; "core_percent" is the share of one core
    the follower takes in real time (processor time per second of audio). */
void chordFollowerStrums (benchmark::State& state)
{
    const auto& material = strummedProgression();
    lira::ChordFollower follower;
    follower.prepare (rate);
    constexpr int block = 256;
    const size_t second = (size_t) rate;
    size_t position = 0;
    for (auto _ : state)
    {
        for (size_t done = 0; done < second; done += block)
        {
            if (position + block > material.size())
                position = 0;
            follower.push (material.data() + position, block);
            position += block;
        }
        benchmark::DoNotOptimize (follower.current());
    }
    // Processor time over iterations / 100: a hundred times the seconds per second of audio.
    state.counters["core_percent"] = benchmark::Counter ((double) state.iterations() / 100.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (chordFollowerStrums)->Unit (benchmark::kMillisecond)->MinTime (2.0);

double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Every block of the progression timed, the fastest of five identical runs per block (a block is only as
    slow as it always is); the mean and the slowest block in microseconds, and the slowest as a share of
    the block's own duration. */
void chordFollowerWorstBlock (benchmark::State& state)
{
    const auto& material = strummedProgression();
    const int block = (int) state.range (0);
    std::vector<double> fastest;
    for (auto _ : state)
    {
        fastest.assign (material.size() / (size_t) block, 1.0);
        for (int run = 0; run < 5; ++run)
        {
            lira::ChordFollower follower;
            follower.prepare (rate);
            for (size_t b = 0; b < fastest.size(); ++b)
            {
                const double before = threadSeconds();
                follower.push (material.data() + b * (size_t) block, block);
                fastest[b] = std::min (fastest[b], threadSeconds() - before);
            }
        }
    }
    const double slowest = *std::max_element (fastest.begin(), fastest.end());
    state.counters["mean_us"] = 1.0e6 * std::accumulate (fastest.begin(), fastest.end(), 0.0) / (double) fastest.size();
    state.counters["max_us"] = 1.0e6 * slowest;
    state.counters["max_block_percent"] = 100.0 * slowest / (block / rate);
}
BENCHMARK (chordFollowerWorstBlock)->ArgName ("block")->Arg (32)->Arg (64)->Arg (256)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
