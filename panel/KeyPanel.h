#pragma once

#include "model/KeyDetection.h"

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The key detector's readout: ready, listening with its running time, detected or failed. */
struct DetectorReadout
{
    juce::String text;   // without the trailing dot
    juce::Colour colour;
};

/** Listening shows its whole seconds, in a colour that pulses with the animation clock; a detection
    that ended says how for three seconds, then the readout is ready again. */
DetectorReadout detectorReadout (const lira::KeyDetection& detection, double clockSeconds, bool hovered);

/** A one-line text of the key panel in a box of fixed size: its type height and letter spacing. */
struct FixedText
{
    juce::Rectangle<float> area;
    float height, spacing;
};

/** The key panel's fixed boxes; every text drawn in one must fit it (the framework cuts off what does not). */
inline const FixedText keyTitleText { { 574.0f, 151.0f, 232.0f, 12.0f }, 8.5f, 0.35f };   // mono
inline const FixedText detectorReadoutText { { 719.0f, 150.0f, 88.0f, 14.0f }, 8.5f, 0.1f }; // mono, with " ●"
inline const FixedText keyMainText { { 574.0f, 163.0f, 230.0f, 34.0f }, 24.0f, 0.0f };     // light
inline const FixedText chordMainText { { 574.0f, 163.0f, 230.0f, 34.0f }, 21.0f, 0.0f };   // light
inline constexpr float modeTabHeight = 8.5f, modeTabSpacing = 0.3f;                          // mono, in layout::modeTab

/** The labels of the three mode tabs. */
inline const char* const modeTabLabels[] { "ESCALA", "MIDI", "ACORDES" };

/** The readout with its dot, as drawn. */
juce::String detectorReadoutLine (const DetectorReadout& readout);

/** The key panel's title for a mode: "TONALIDAD", "MODO MIDI" or "ACORDE". */
juce::String keyPanelTitle (int mode);

/** The main text: the key, the held-note count or the chord, depending on the mode. */
juce::String keyPanelMainText (int mode, int root, int scale, int chordRoot, int chordType, int heldNotes);
} // namespace lui
