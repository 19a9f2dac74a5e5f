#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "support/SungPhrase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>

namespace
{
constexpr double rate = 48000.0;
constexpr int identicalRuns = 7;

/** CPU time of the calling thread: what the processor spent itself, without the time other
    processes on a shared machine took from it. */
double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Processor time of every block of the phrase, on a fresh processor with all four voices on,
    doubling and air; a second of the phrase first, untimed, so the voices have started. */
std::vector<double> timeEveryBlock (const lira::test::SungPhrase& phrase, int blockSize, bool detectKey)
{
    using namespace lira;
    LiraProcessor processor;
    for (int k = 0; k < lira::numVoices; ++k)
        processor.setParameterValue (ids::voice (k, ids::on), 1.0f);
    processor.setParameterValue (ids::dbl, 0.5f);
    processor.setParameterValue (ids::air, 0.5f);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long long position = 0;
    const auto processNext = [&]
    {
        phrase.read (position, buffer.getWritePointer (0), blockSize);
        buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
        position += blockSize;
        processor.processBlock (buffer, midi);
    };

    while (position < (long long) rate)
        processNext();
    if (detectKey)
        processor.startKeyDetection(); // no message loop runs here, so it listens for the whole run

    std::vector<double> seconds (phrase.samples.size() / (size_t) blockSize);
    for (auto& s : seconds)
    {
        const double before = threadSeconds();
        processNext();
        s = threadSeconds() - before;
    }
    return seconds;
}

/** Per block, the fastest of several identical runs: a block is only as slow as it always is, so
    a moment when the machine was busy elsewhere does not count. Reports the mean, the 99.9th
    percentile and the slowest block in microseconds. */
void worstBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const int blockSize = (int) state.range (0);
    const bool detectKey = state.range (1) != 0;
    const auto phrase = lira::test::makeSungPhrase (rate);

    std::vector<double> fastest;
    for (auto _ : state)
    {
        fastest.clear();
        for (int run = 0; run < identicalRuns; ++run)
        {
            const auto seconds = timeEveryBlock (phrase, blockSize, detectKey);
            if (fastest.empty())
                fastest = seconds;
            for (size_t b = 0; b < seconds.size(); ++b)
                fastest[b] = std::min (fastest[b], seconds[b]);
        }
    }

    auto sorted = fastest;
    std::sort (sorted.begin(), sorted.end());
    const auto micro = [] (double s) { return benchmark::Counter (s * 1.0e6); };
    state.counters["blocks"] = (double) sorted.size();
    state.counters["mean_us"] = micro (std::accumulate (sorted.begin(), sorted.end(), 0.0) / (double) sorted.size());
    state.counters["p99.9_us"] = micro (sorted[std::min (sorted.size() - 1, (size_t) ((double) sorted.size() * 0.999))]);
    state.counters["max_us"] = micro (sorted.back());
}
} // namespace

BENCHMARK (worstBlock)
    ->ArgNames ({ "block", "keys" })
    ->Args ({ 32, 0 })
    ->Args ({ 32, 1 })
    ->Args ({ 64, 0 })
    ->Args ({ 64, 1 })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
