#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
const juce::Rectangle<int> wholePanel { 0, 0, 1600, 1000 };

/** A processor whose feed shows everything at once: a sung note slightly sharp, four voices sounding with notes
    and levels, six seconds of wavering trace in every ring, loud meters and a listening key detector. */
void animateEverything (LiraProcessor& processor)
{
    auto& feed = processor.feed;
    for (int i = 0; i < 4; ++i)
        processor.setParameterValue (lira::ids::voice (i, lira::ids::on), 1.0f);
    processor.setParameterValue (lira::ids::voice (3, lira::ids::mute), 1.0f);
    feed.inputNote.store (69.2f);
    feed.detectedHz.store (445.1f);
    feed.inputLevel.store (0.4f);
    feed.outputLevelL.store (0.7f);
    feed.outputLevelR.store (0.6f);
    feed.latencyMs.store (28.117913f);
    const float voiceNotes[] { 72.0f, 76.0f, 65.0f, 57.0f };
    for (int i = 0; i < 4; ++i)
    {
        feed.voiceNote[(size_t) i].store (voiceNotes[i]);
        feed.voiceLevel[(size_t) i].store (0.15f);
    }
    const float offsets[] { 0.0f, 3.0f, 7.0f, -4.0f, -12.0f };
    for (size_t row = 0; row < 5; ++row)
        for (int n = 0; n < 600; ++n)
            feed.pitchTrace[row][(size_t) n].store (n % 150 < 10 ? -1.0f
                                                                  : 69.0f + offsets[row] + 0.3f * std::sin ((float) n * 0.2f)
                                                                        + (float) ((n / 75) % 2) * 2.0f);
    feed.traceWriteCount.store (1234);
    processor.startKeyDetection();   // no message loop runs here, so it stays listening however long the run
}

void panelPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const float scale = (float) state.range (0) / 100.0f;
    LiraProcessor processor;
    animateEverything (processor);
    lui::Content content (processor);
    content.setHoverId (lui::control::voiceKnob (1, 1));
    for (int n = 0; n < 30; ++n)
        content.tick (1.0 / 30.0);

    juce::Image frame (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (1000 * scale), true);
    {
        // The first frame resamples the background; a running editor pays that only when its scale changes.
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        content.paintPanel (g, wholePanel);
    }

    for (auto _ : state)
    {
        content.tick (1.0 / 30.0);
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        content.paintPanel (g, wholePanel);
        benchmark::DoNotOptimize (frame.getPixelData());
    }
    processor.cancelKeyDetection();
}
} // namespace

/** One full software-rendered frame of the panel (the editor itself repaints only what changed: see panelFrame) at window scales 0.8 (the default) and 1.5 (the largest). The goal
    is at most 6 ms per frame at 0.8, so the 30 Hz editor stays well under a fifth of a core. A Release build on the
    busy 2-core Debian build machine measured 4.6 to 6.4 ms of processor time per frame at 0.8 and 13 to 17 ms at
    1.5, rising with the load of other builds (wall times were about twice that then); painting the orb's two wide
    glows as gradients instead of pre-rendered fades had cost 6.6 ms at 0.8 in the quieter spell. */
BENCHMARK (panelPaint)->Arg (80)->Arg (150)->Unit (benchmark::kMillisecond);
