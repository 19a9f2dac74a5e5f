#include "engine/LiraProcessor.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** The whole processBlock on a sung input with vibrato, stereo in and out.
    Arguments: voices on (1 to 4), "dbl" and "air" in percent. The counter x_realtime is
    seconds of audio processed per second of CPU time. */
void processBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int voices = (int) state.range (0);
    LiraProcessor processor;
    for (int k = 0; k < 4; ++k)
        processor.setParameterValue ("v" + juce::String (k) + "_on", k < voices ? 1.0f : 0.0f);
    processor.setParameterValue ("dbl", (float) state.range (1) / 100.0f);
    processor.setParameterValue ("air", (float) state.range (2) / 100.0f);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    // Ten seconds of a sung phrase: A3, C4, E4, D4, each 2.5 s with vibrato.
    std::vector<float> input;
    for (double hz : { 220.0, 261.63, 329.63, 293.66 })
    {
        const auto note = lira::test::sungTone (hz, rate, (int) (rate * 2.5), 0.4f, 25.0, 5.5);
        input.insert (input.end(), note.begin(), note.end());
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    size_t position = 0;

    // Let the tracker lock on and the voices start before timing.
    auto processNext = [&]
    {
        if (position + blockSize > input.size())
            position = 0;
        buffer.copyFrom (0, 0, input.data() + position, blockSize);
        buffer.copyFrom (1, 0, input.data() + position, blockSize);
        position += blockSize;
        processor.processBlock (buffer, midi);
    };
    for (int i = 0; i < 100; ++i)
        processNext();

    for (auto _ : state)
    {
        processNext();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (processBlock)
    ->ArgNames ({ "voices", "dbl%", "air%" })
    ->Args ({ 1, 0, 20 })
    ->Args ({ 2, 0, 20 })
    ->Args ({ 3, 0, 20 })
    ->Args ({ 4, 0, 20 })
    ->Args ({ 4, 50, 20 })
    ->Args ({ 4, 0, 50 })
    ->Args ({ 4, 50, 50 })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0)
    // Other processes share these cores; the fastest repetition is the least disturbed one.
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); })
    ->ComputeStatistics ("max", [] (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); });
