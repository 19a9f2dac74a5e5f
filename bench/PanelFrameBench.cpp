#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "panel/Content.h"
#include "support/OfflineRunner.h"
#include "support/PanelWindow.h"

#include <benchmark/benchmark.h>

namespace
{
/** One typical editor frame, as the window system asks for it: the processor runs 1/30 s of audio (not timed), then
    the panel ticks and the window paints either what the tick asked for (incremental) or the whole panel (as every
    frame was painted before the panel kept its frame).
    Arguments: window scale in percent, 1 for a sung phrase under four voices (0 for nothing sung), 1 for incremental. */
void panelFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const float scale = (float) state.range (0) / 100.0f;
    const bool sung = state.range (1) != 0;
    const bool incremental = state.range (2) != 0;

    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    for (int i = 0; i < 4; ++i)
        processor.setParameterValue (lira::ids::voice (i, lira::ids::on), 1.0f);
    lui::Content content (processor);
    lira::test::PanelWindow window (content, scale);
    lira::test::FrameSinger singer (runner);

    const auto frame = [&]
    {
        content.tick (1.0 / 30.0);
        return incremental ? window.paintRequested() : (window.paintWhole(), window.getImage().getWidth() * window.getImage().getHeight());
    };
    for (int n = 0; n < 90; ++n)   // three seconds: the trace fills and the glows settle
    {
        singer.nextFrame (sung);
        frame();
    }

    double paintedPixels = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        singer.nextFrame (sung);
        state.ResumeTiming();
        paintedPixels += frame();
        benchmark::DoNotOptimize (window.getImage().getPixelData());
    }
    const double windowPixels = (double) window.getImage().getWidth() * window.getImage().getHeight();
    state.counters["painted_%"] = benchmark::Counter (100.0 * paintedPixels / windowPixels / (double) state.iterations());
}
} // namespace

/** Before and after at the default scale and the largest, nothing sung and a sung phrase under four voices. */
BENCHMARK (panelFrame)
    ->ArgNames ({ "scale", "sung", "incremental" })
    ->ArgsProduct ({ { 80, 150 }, { 0, 1 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
