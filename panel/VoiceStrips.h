#pragma once

#include "model/HarmonyMode.h"
#include "panel/Layout.h"
#include "panel/PanelTexts.h"

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The words of a voice strip for the harmony mode and the voice's interval step (clamped to 0..8). */
struct StripTexts
{
    juce::String title;      // the interval's name, or "NOTA MIDI"
    juce::String stepLabel;  // "-8" .. "+8"; empty in MIDI mode
    juce::String caption;
};

StripTexts stripTexts (lira::HarmonyMode mode, int step);

/** A strip's fixed boxes, x measured from the strip's left edge. The step label (right-aligned) and the
    caption end 3 units left of the level bar (layout::stripLevelBar). */
inline const FixedText stripTitleText { { 18.0f, 171.0f, 144.0f, 18.0f }, Face::light, 15.0f, 0.12f };
inline const FixedText stripNoteText { { 18.0f, 193.0f, 110.0f, 46.0f }, Face::light, 40.0f };
inline const FixedText stripStepText { { 106.0f, 205.0f, 50.0f, 24.0f }, Face::medium, 17.0f };
inline const FixedText stripCaptionText { { 18.0f, 245.0f, 138.0f, 12.0f }, Face::mono, 7.5f, 0.3f };

/** One of the boxes above in strip i. */
inline FixedText inStrip (const FixedText& box, int voice) { return box.movedBy (layout::stripX (voice), 0.0f); }

/** The small label under interval position j of strip i. */
inline FixedText stepPositionText (int voice, int j) { return { layout::stepLabel (voice, j), Face::mono, 8.5f }; }

/** A voice's note is shown while it has one and something is sung, or in MIDI mode whenever it has one. */
bool stripShowsNote (float voiceNote, float inputNote, lira::HarmonyMode mode) noexcept;

/** Strip contents of a switched-off voice are drawn at this fraction of their alpha. */
inline float stripAlpha (bool on) noexcept { return on ? 1.0f : 0.38f; }
} // namespace lui
