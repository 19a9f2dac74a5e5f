#pragma once

#include "model/FollowedChord.h"
#include "model/HarmonyMode.h"
#include "model/KeyDetection.h"
#include "panel/Layout.h"
#include "panel/PanelTexts.h"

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

/** The key panel's fixed boxes. */
inline const FixedText keyTitleText { { 574.0f, 151.0f, 232.0f, 12.0f }, Face::mono, 8.5f, 0.35f };
inline const FixedText detectorReadoutText { layout::detectorReadoutArea, Face::mono, 8.5f, 0.1f };   // with " ●"
inline const FixedText keyMainText { layout::keyNameArea, Face::light, 24.0f };
inline const FixedText chordMainText { layout::keyNameArea, Face::light, 21.0f };
inline FixedText modeTabText (int t) { return { layout::modeTab (t), Face::mono, 8.5f, 0.3f }; }
inline const FixedText followLampText { layout::followLamp, Face::mono, 8.5f, 0.1f };          // with " ●"
inline const FixedText followStatusText { layout::followStatusArea, Face::mono, 8.5f, 0.1f };

/** Chord mode's lamp for following the chord source, and what it says when there is nothing to follow. */
inline const char* const followLampLabel = "SEGUIR";
inline const char* const noChordInputStatus = "SIN ENTRADA";

/** What chord mode's key panel shows of following the chord source. */
struct FollowView
{
    bool following = false;      // the lamp is lit
    bool showsFollowed = false;  // the chord's name is the followed chord, in the live colour
    int chordRoot = 0, chordType = 0; // the chord the name shows: the followed one, else the one chosen by hand
    bool noInput = false;        // following with no chord source, or nothing sounding on it
};

/** The name shows the chord the harmony uses: while following, the followed chord as soon as one is known (held
    through rests), the one chosen by hand before that. */
FollowView followView (bool following, bool chordSourcePresent, const lira::FollowedChord& followed, int chordRoot, int chordType);

/** The lamp's label with its dot, as drawn. */
juce::String followLampLine();

/** The labels of the three mode tabs. */
inline const char* const modeTabLabels[lira::numHarmonyModes] { "ESCALA", "MIDI", "ACORDES" };

/** The readout with its dot, as drawn. */
juce::String detectorReadoutLine (const DetectorReadout& readout);

/** The key panel's title for a mode: "TONALIDAD", "MODO MIDI" or "ACORDE". */
juce::String keyPanelTitle (lira::HarmonyMode mode);

/** The main text: the key, the held-note count or the chord, depending on the mode. */
juce::String keyPanelMainText (lira::HarmonyMode mode, int root, int scale, int chordRoot, int chordType, int heldNotes);
} // namespace lui
