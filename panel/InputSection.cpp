/*
 * Turns the processor's analysis feed into the input meter and the live pitch trace. Small free
 * functions turn feed values into readings, text, bar heights and ordered rings; `paintInputMeter`
 * draws the note, cents, frequency, tuner needle and level bars, and `paintLiveTrace` copies the
 * trace rings oldest first, draws note lines for the window around `traceCentre`, and strokes each
 * voice's trace with the input's on top. Ring 0 holds the input and rings 1 onward the voices.
 */
#include "panel/InputSection.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"
#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "panel/Content.h"
#include "panel/PanelValues.h"
#include "panel/PolylineSimplify.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lui
{
TuningReadout tuningReadout (float inputNote) noexcept
{
    // Example: 60.37 gives note 60, cents 37 and needleX = 37 / 50 * 45 + 259, about 292.3; the
    // needle's range is clamped to ±50 cents around the tuner's centre tick at 259, and under 12
    // cents counts as in tune.
    const double p = inputNote;
    const int note = (int) std::round (p);
    const int cents = (int) std::round ((p - note) * 100.0);
    const float needleX = (float) juce::jlimit (-50, 50, cents) / 50.0f * 90.0f * 0.5f + 214.0f + 45.0f;
    return { note, cents, needleX, std::abs (cents) < 12 };
}

juce::String centsText (int cents)
{
    // Zero counts as non-negative and reads "+0".
    return (cents >= 0 ? "+" : "") + juce::String (cents) + juce::String::fromUTF8 (" \xc2\xa2");
}

juce::String frequencyText (float hz)
{
    return juce::String (hz, 1) + " Hz";
}

float levelBarHeight (float level) noexcept
{
    // The level goes to decibels clamped to -60..0 and maps linearly onto 1..22 units; 0.1 is -20
    // dB, giving 40 / 60 * 22, about 14.7. Zero or negative input takes the floor of -60 dB and so
    // the minimum height of 1.
    const float d = level > 0.0f ? juce::jlimit (-60.0f, 0.0f, 20.0f * std::log10 (level)) : -60.0f;
    return juce::jlimit (1.0f, 22.0f, (d + 60.0f) / 60.0f * 22.0f);
}

float sungMean (const float* oldestFirst, int count) noexcept
{
    double sum = 0.0;
    int sung = 0;
    for (int i = 0; i < count; ++i)
        if (oldestFirst[i] > 0.0f)
        {
            sum += oldestFirst[i];
            ++sung;
        }
    // Zero and negative entries count as unsung; with none sung the mean falls back to 64.
    return sung > 0 ? (float) (sum / sung) : 64.0f;
}

void readTraceRings (const lira::AnalysisFeed& feed, TraceRings& rings) noexcept
{
    // Reading from `written` onwards puts the entry at the write count first, so each ring comes
    // out oldest first.
    const int written = feed.traceWriteCount.load();
    for (size_t r = 0; r < rings.size(); ++r)
        for (int i = 0; i < traceLength; ++i)
            rings[r][(size_t) i] = feed.pitchTrace[r][(size_t) ((i + written) % traceLength)].load();
}

bool traceGridShows (int note, lira::HarmonyMode mode, int root, int scale) noexcept
{
    // Only scale mode thins the lines to the scale's notes; every other mode shows each semitone.
    if (mode != lira::HarmonyMode::scale)
        return true;
    const int pc = ((note - root) % 12 + 12) % 12;
    const auto& classes = lira::harmony::scaleAt (scale).pitchClasses;
    return std::find (classes.begin(), classes.end(), pc) != classes.end();
}

void Content::paintInputMeter (juce::Graphics& g)
{
    const auto& feed = processor.feed;
    const float p = feed.inputNote.load();

    const auto& inner = layout::inputInner;
    drawFixedText (g, *assets, "ENTRADA", inputCaptionText, colourCyan.withAlpha ((juce::uint8) 0x8c),
                   juce::Justification::centredLeft);

    // The negated comparison also catches NaN, which fails every comparison.
    if (! (p > 0.0f) || ! std::isfinite (p))
    {
        drawFixedText (g, *assets, juce::String::fromUTF8 ("\xe2\x80\x94"), inputNoteText, colourIce.withAlpha ((juce::uint8) 0x59),
                       juce::Justification::centredLeft);
        drawFixedText (g, *assets, "CANTA ALGO", singPromptText, colourMist, juce::Justification::centredLeft);
    }
    else
    {
        const auto reading = tuningReadout (p);
        drawFixedText (g, *assets, noteNameWithOctave (reading.note), inputNoteText, colourIce, juce::Justification::centredLeft);
        drawFixedText (g, *assets, centsText (reading.cents), centsReadoutText, colourCyan, juce::Justification::centredLeft);
        drawFixedText (g, *assets, frequencyText (feed.detectedHz.load()), frequencyReadoutText, colourMist,
                       juce::Justification::centredLeft);

        // Twenty-one ticks over 90 units from x 214, every fifth longer; tick 10 at 259 is the
        // needle's in-tune place.
        for (int i = 0; i <= 20; ++i)
        {
            const bool major = i % 5 == 0;
            g.setColour (i == 10 ? colourCyan : juce::Colour (0x40c8e6f0u));
            g.fillRect (juce::Rectangle<float> (214.0f + (float) i * 90.0f / 20.0f, major ? 173.0f : 178.0f, 1.0f,
                                                major ? 18.0f : 12.0f));
        }

        juce::Path needle;
        needle.addTriangle (reading.needleX, 194.0f, reading.needleX - 3.5f, 200.0f, reading.needleX + 3.5f, 200.0f);
        g.setColour (reading.inTune ? colourMint : colourIce);
        g.fillPath (needle);
    }

    // The 52 newest levels, oldest first; the 9 newest stand out.
    const float pitch = inner.getWidth() / (float) levelBars;
    for (int i = 0; i < levelBars; ++i)
    {
        const float h = levelBarHeight (levelHistory[(size_t) levelBarEntry (levelHistoryWrite, i, levelHistorySize)]);
        g.setColour (i < levelBars - 9 ? colourCyan.withAlpha ((juce::uint8) 0x59) : colourCyan);
        // Each bar fills 55% of its slot, leaving a gap before the next.
        g.fillRect (juce::Rectangle<float> (inner.getX() + (float) i * pitch, inner.getBottom() - h, pitch * 0.55f, h));
    }
}

void Content::paintLiveTrace (juce::Graphics& g)
{
    const auto& feed = processor.feed;
    const PanelValues values (processor.parameters);
    const auto& plot = layout::tracePlot;

    drawFixedText (g, *assets, "TRAZO EN VIVO", traceCaptionText, colourCyan.withAlpha (0.55f), juce::Justification::centredLeft);

    TraceRings rings;
    readTraceRings (feed, rings);
    const auto window = TraceWindow::around (traceCentre);

    const auto mode = values.harmonyMode();
    const int root = values.index (lira::ids::root);
    // The scale index is clamped to 0..7 before the scale table is looked up.
    const int scale = juce::jlimit (0, 7, values.index (lira::ids::scale));
    for (int k = (int) std::ceil (window.lo); k <= (int) window.hi; ++k)
    {
        if (! traceGridShows (k, mode, root, scale))
            continue;
        const int pc = ((k - root) % 12 + 12) % 12;
        // The root's pitch class gets a brighter line than the others.
        g.setColour (juce::Colour (pc == 0 ? 0x2e7fd8ffu : 0x0dc8e6f0u));
        g.fillRect (juce::Rectangle<float> (plot.getX(), window.yFor ((float) k), plot.getWidth(), 1.0f));
    }

    // The framework strokes a path point by point; the points a line does not need to keep its shape to within a
    // tenth of a device pixel are left out first.
    const float tolerance = 0.1f / g.getInternalContext().getPhysicalPixelScaleFactor();
    // Shared by every trace and segment; `addLine` clears it after each use.
    std::vector<juce::Point<float>> line;
    const auto drawTrace = [&] (const std::array<float, traceLength>& ring, juce::Colour colour, float thickness)
    {
        juce::Path path;
        const auto addLine = [&]
        {
            simplifyPolyline (line, tolerance);
            for (size_t k = 0; k < line.size(); ++k)
                if (k == 0)
                    path.startNewSubPath (line[k]);
                else
                    path.lineTo (line[k]);
            line.clear();
        };
        walkTrace (ring.data(), traceLength, window, [&] (int i, float v, bool startsNewLine)
        {
            // A new line flushes the previous one into the path as its own subpath, so a gap in
            // the trace stays a gap.
            if (startsNewLine)
                addLine();
            line.push_back ({ traceX (i), window.yFor (v) });
        });
        // Flushes the last line, which no later point starts.
        addLine();
        if (path.isEmpty())
            return;
        // A wider translucent stroke under the line gives it a soft edge.
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        g.strokePath (path, juce::PathStrokeType (thickness + 2.5f));
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness));
    };

    for (int v = 0; v < lira::numVoices; ++v)
        drawTrace (rings[(size_t) v + 1], voiceColours[(size_t) v].withAlpha (0.85f), 1.2f);
    // The input's trace goes last and thicker, so it stays above the voices' traces.
    drawTrace (rings[0], colourIce, 1.8f);
}
} // namespace lui
