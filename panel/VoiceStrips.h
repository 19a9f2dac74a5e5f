#pragma once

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

StripTexts stripTexts (int mode, int step);

/** A voice's note is shown while it has one and something is sung, or in MIDI mode whenever it has one. */
bool stripShowsNote (float voiceNote, float inputNote, int mode) noexcept;

/** Strip contents of a switched-off voice are drawn at this fraction of their alpha. */
inline float stripAlpha (bool on) noexcept { return on ? 1.0f : 0.38f; }
} // namespace lui
