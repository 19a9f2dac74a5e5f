#include "engine/KeyDetector.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
/** Four seconds of a chord over a bass with a moving voice on top: enough signal that every pitch and
    spectral frame does its full work. */
std::vector<float> listeningMaterial (double sampleRate)
{
    constexpr double twoPi = 6.283185307179586;
    const int length = (int) (4.0 * sampleRate);
    std::vector<float> out ((size_t) length, 0.0f);

    for (double note : { 45.0, 57.0, 60.0, 64.0 }) // A minor with A2 in the bass
        for (int h = 1; h <= 6; ++h)
            for (int i = 0; i < length; ++i)
                out[(size_t) i] += (float) (0.06 / h * std::sin (twoPi * h * lira::test::noteToHz (note) * i / sampleRate));

    const double melody[] { 69.0, 72.0, 76.0, 71.0 };
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        phase += twoPi * lira::test::noteToHz (melody[(size_t) (i / (int) sampleRate) % 4]) / sampleRate;
        for (int h = 1; h <= 8; ++h)
            out[(size_t) i] += (float) (0.12 / h * std::sin (h * phase));
    }
    return out;
}

/** One second of 48 kHz audio per iteration while the detector listens; "realtime" is seconds of audio
    handled per second of processor time. The goal is at least 100 (under 1 % of one core); a Release
    build on the busy 2-core Debian build machine measured 3 to 3.5 ms of processor time per second of
    audio, a realtime figure of 290 to 335. */
void keyDetectorListening (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    const auto material = listeningMaterial (sampleRate);
    lira::SharedKeyResult shared;
    lira::KeyDetector detector (shared);
    detector.prepare (sampleRate);

    const int second = (int) sampleRate;
    size_t position = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < second; ++i)
        {
            detector.pushSample (material[position]);
            position = position + 1 < material.size() ? position + 1 : 0;
        }
        benchmark::DoNotOptimize (detector.getResult());
    }
    state.counters["realtime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (keyDetectorListening)->Unit (benchmark::kMillisecond)->MinTime (2.0);
} // namespace
