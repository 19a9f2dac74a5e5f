#include "engine/LiraProcessor.h"
#include "model/HarmonyMode.h"
#include "support/SungPhrase.h"

#include <SoundTouch.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Voice 1 sings the highest held note, so the shifts run from the top down.
const std::vector<int> harmonyShifts { 7, 3, -5, -12 };

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

/** Four voices singing the held MIDI notes over the dry voice, without humanising or doubling. */
void prepareFourVoiceHarmony (LiraProcessor& processor)
{
    processor.setParameterValue ("mode", lira::choiceValueOf (lira::HarmonyMode::midi));
    processor.setParameterValue ("outmode", 0.0f);
    processor.setParameterValue ("dbl", 0.0f);
    for (int k = 0; k < lira::numVoices; ++k)
    {
        processor.setParameterValue ("v" + juce::String (k) + "_on", 1.0f);
        processor.setParameterValue ("v" + juce::String (k) + "_hum", 0.0f);
    }
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}

/** One mono SoundTouch per harmony shift, on the library defaults that `soundstretch -pitch=N` uses,
    fed and drained block by block as a real-time host would. */
class SoundTouchShifters
{
public:
    SoundTouchShifters()
    {
        for (size_t k = 0; k < shifters.size(); ++k)
        {
            shifters[k].setSampleRate ((unsigned int) rate);
            shifters[k].setChannels (1);
            shifters[k].setPitchSemiTones (harmonyShifts[k]);
        }
    }

    void process (const float* input)
    {
        for (auto& shifter : shifters)
        {
            shifter.putSamples (input, blockSize);
            while (shifter.receiveSamples (output.data(), (unsigned int) output.size()) > 0)
                benchmark::DoNotOptimize (output.data());
        }
    }

private:
    std::array<soundtouch::SoundTouch, 4> shifters;
    std::array<float, blockSize> output {};
};

/** LIRA's whole processBlock against four SoundTouch pitch shifters making the same four harmonies
    (+7, +3, -5 and -12 semitones) from the same sung phrase. Both run in the same loop, one after the
    other on every block, so whatever else loads the machine slows both alike; each side's share is
    read from the thread CPU clock. Counters: microseconds of CPU per 512-sample block, seconds of
    audio per second of CPU (x_realtime), and ratio = SoundTouch CPU / LIRA CPU, above 1 when LIRA
    is the cheaper. */
void engineVersusSoundTouch (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto phrase = lira::test::makeSungPhrase (rate);
    LiraProcessor processor;
    prepareFourVoiceHarmony (processor);
    SoundTouchShifters soundTouch;

    std::array<float, blockSize> input {};
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long long position = 0;
    double liraSeconds = 0.0, soundTouchSeconds = 0.0;

    auto processNext = [&]
    {
        phrase.read (position, input.data(), blockSize);
        buffer.copyFrom (0, 0, input.data(), blockSize);
        buffer.copyFrom (1, 0, input.data(), blockSize);
        midi.clear();
        phrase.addHeldNotes (harmonyShifts, position, blockSize, midi);
        position += blockSize;

        const double start = threadCpuSeconds();
        processor.processBlock (buffer, midi);
        const double between = threadCpuSeconds();
        soundTouch.process (input.data());
        const double end = threadCpuSeconds();

        liraSeconds += between - start;
        soundTouchSeconds += end - between;
    };

    // Two seconds for the tracker to lock on, the voices to start and the shifters' pipelines to fill.
    for (int i = 0; i < 200; ++i)
        processNext();
    liraSeconds = soundTouchSeconds = 0.0;

    for (auto _ : state)
    {
        processNext();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto blocks = (double) state.iterations();
    const double audioSeconds = blocks * blockSize / rate;
    state.counters["lira_us_block"] = liraSeconds * 1.0e6 / blocks;
    state.counters["soundtouch_us_block"] = soundTouchSeconds * 1.0e6 / blocks;
    state.counters["lira_x_realtime"] = audioSeconds / liraSeconds;
    state.counters["soundtouch_x_realtime"] = audioSeconds / soundTouchSeconds;
    state.counters["ratio"] = soundTouchSeconds / liraSeconds;
}
} // namespace

BENCHMARK (engineVersusSoundTouch)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (3.0)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true)
    // Other processes share these cores: the median is the figure to quote, the minimum shows the
    // least disturbed repetition.
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
