#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The key detector's readout: ready, listening with its running time, detected or failed. */
struct DetectorReadout
{
    juce::String text;   // without the trailing dot
    juce::Colour colour;
};

/** Listening wins over both notices; the listening colour pulses with the animation clock. */
DetectorReadout detectorReadout (bool listening, double clockSeconds, double detectedUntil, double failedUntil,
                                 double listenSeconds, bool hovered);

/** The key panel's title for a mode: "TONALIDAD", "MODO MIDI" or "ACORDE". */
juce::String keyPanelTitle (int mode);

/** The main text: the key, the held-note count or the chord, depending on the mode. */
juce::String keyPanelMainText (int mode, int root, int scale, int chordRoot, int chordType, int heldNotes);
} // namespace lui
