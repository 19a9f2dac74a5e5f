#pragma once

#include "model/AnalysisFeed.h"
#include "panel/Layout.h"
#include "panel/PanelTexts.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

namespace lui
{
/** What the input meter says about a sung pitch (a fractional MIDI note above 0). */
struct TuningReadout
{
    int note;       // nearest note, halves away from zero
    int cents;      // -50 .. 50
    float needleX;  // 214 at -50 cents, 259 in tune, 304 at +50 cents
    bool inTune;    // |cents| < 12: the needle turns mint
};

TuningReadout tuningReadout (float inputNote) noexcept;

/** The input meter's and the live trace's fixed boxes. */
inline const FixedText inputCaptionText { layout::inputInner.withHeight (12.0f), Face::mono, 8.5f, 0.35f };
inline const FixedText inputNoteText { { 64.0f, 163.0f, 90.0f, 46.0f }, Face::light, 40.0f };
inline const FixedText singPromptText { { 150.0f, 175.0f, 120.0f, 16.0f }, Face::mono, 9.0f, 0.25f };
inline const FixedText centsReadoutText { { 150.0f, 169.0f, 60.0f, 16.0f }, Face::mono, 11.0f };
inline const FixedText frequencyReadoutText { { 150.0f, 185.0f, 70.0f, 14.0f }, Face::mono, 8.5f };
inline const FixedText traceCaptionText { layout::traceInner.withHeight (12.0f), Face::mono, 8.5f, 0.35f };

/** "+0 ¢", "+20 ¢", "-50 ¢". */
juce::String centsText (int cents);

/** "440.0 Hz". */
juce::String frequencyText (float hz);

inline constexpr int levelBars = 52;

/** The level-history entry shown by bar i (0 the oldest of the 52 newest levels, 51 the newest) of a ring of
    `size` entries whose next write goes to `write`. */
inline int levelBarEntry (int write, int i, int size) noexcept { return (write + size - levelBars + i) % size; }

/** Height of one level bar: 60 dB of range over 22 units, never below 1. */
float levelBarHeight (float level) noexcept;

/** The trace's note window: 30 semitones around a centre that follows the singer's average register. */
struct TraceWindow
{
    float lo;
    float hi;

    static TraceWindow around (float centre) noexcept { return { centre - 15.0f, centre + 15.0f }; }

    float yFor (float note) const noexcept
    {
        const auto& p = layout::tracePlot;
        return p.getY() + p.getHeight() - (note - lo) / (hi - lo) * p.getHeight();
    }

    bool contains (float note) const noexcept { return note > lo && note < hi; }
};

inline constexpr int traceLength = 600;

/** Every ring of the pitch trace (the sung pitch, then the four voices), oldest entry first. */
using TraceRings = std::array<std::array<float, traceLength>, lira::AnalysisFeed::traceRows>;

/** One consistent oldest-first copy of every ring of the feed's trace. */
void readTraceRings (const lira::AnalysisFeed& feed, TraceRings& rings) noexcept;

/** x of ring position i (0 the oldest, 599 the newest). */
inline float traceX (int i) noexcept
{
    const auto& p = layout::tracePlot;
    return p.getX() + (float) i / (float) (traceLength - 1) * p.getWidth();
}

/** Mean of the sung entries (those above 0), or 64 (E4) when nothing was sung. */
float sungMean (const float* oldestFirst, int count) noexcept;

/** Walks one trace, oldest first, calling visit (i, note, startsNewLine) for every drawn entry. Silences and notes
    outside the window leave gaps; a jump of more than three semitones starts a new line instead of a vertical stroke. */
template <typename Visit>
void walkTrace (const float* oldestFirst, int count, TraceWindow window, Visit&& visit)
{
    bool previousDrawn = false;
    float previous = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float v = oldestFirst[i];
        if (v > 0.0f && window.contains (v))
        {
            visit (i, v, ! previousDrawn || std::abs (v - previous) > 3.0f);
            previous = v;
            previousDrawn = true;
        }
        else
        {
            previousDrawn = false;
        }
    }
}

/** Whether the grid draws a line for note k: every semitone outside scale mode, else only the scale's notes. */
bool traceGridShows (int note, int mode, int root, int scale) noexcept;
} // namespace lui
