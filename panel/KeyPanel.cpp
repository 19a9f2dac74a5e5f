/*
 * Draws the key panel: its title, the key detector's readout, the key or chord name, chord mode's
 * follow lamp and status, and the three mode tabs. Small free functions turn detector, follow and
 * parameter state into text and colours. The painter reads the processor's parameters and atomic
 * feed on each paint and passes them through these functions. Keeping the functions free of
 * drawing lets their results be checked on their own.
 */
#include "panel/KeyPanel.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"
#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <cmath>

namespace lui
{
// The checks run in order, so an active listen wins over any earlier result. A detected or failed
// state shows only while its end is under three seconds old; after that the idle label returns.
DetectorReadout detectorReadout (const lira::KeyDetection& detection, double clockSeconds, bool hovered)
{
    using State = lira::KeyDetection::State;
    constexpr double noticeSeconds = 3.0;
    const bool showingEnd = detection.getSecondsSinceEnd() < noticeSeconds;

    // Listen seconds are truncated, so 4.9 s shows "4 s". The alpha is |sin(4t)|·0.4 + 0.6 and
    // pulses between 0.6 and 1.0; at t = 0 it is 0.6.
    if (detection.isListening())
        return { "ESCUCHANDO " + juce::String ((int) detection.getListenSeconds()) + " s",
                 colourAmber.withAlpha ((float) (std::abs (std::sin (4.0 * clockSeconds)) * 0.4 + 0.6)) };
    if (detection.getState() == State::detected && showingEnd)
        return { "DETECTADO", colourMint };
    if (detection.getState() == State::failed && showingEnd)
        return { "NO SE PUDO", colourCoral };
    // The idle label is fully opaque when hovered and slightly dimmed otherwise.
    return { "VEX-KEY", colourMint.withAlpha ((juce::uint8) (hovered ? 0xff : 0xbf)) };
}

namespace
{
    /** A caption with the lamp dot the key panel's switches carry. */
    juce::String withLampDot (const juce::String& caption) { return caption + juce::String::fromUTF8 (" \xe2\x97\x8f"); }
} // namespace

juce::String detectorReadoutLine (const DetectorReadout& readout)
{
    return withLampDot (readout.text);
}

FollowView followView (bool following, bool chordSourcePresent, const lira::FollowedChord& followed, int chordRoot, int chordType)
{
    // noInput is raised while following unless a source is present and the followed chord was
    // heard. For example, following with a source present but nothing heard yet gives noInput
    // true.
    FollowView view { following, following && followed.known(), chordRoot, chordType, following && ! (chordSourcePresent && followed.heard) };
    // The followed chord replaces the hand-chosen one only while following and once it is known.
    // Otherwise the hand-chosen root and type pass through unchanged.
    if (view.showsFollowed)
    {
        view.chordRoot = followed.root;
        view.chordType = followed.type;
    }
    return view;
}

juce::String followLampLine()
{
    return withLampDot (followLampLabel);
}

juce::String keyPanelTitle (lira::HarmonyMode mode)
{
    using lira::HarmonyMode;
    return mode == HarmonyMode::chord ? "ACORDE" : (mode == HarmonyMode::midi ? "MODO MIDI" : "TONALIDAD");
}

// The root and scale are used only outside chord and MIDI modes. The chord arguments come from
// followView, so they may be the followed chord.
juce::String keyPanelMainText (lira::HarmonyMode mode, int root, int scale, int chordRoot, int chordType, int heldNotes)
{
    if (mode == lira::HarmonyMode::chord)
        return chordSymbol (chordRoot, chordType) + juce::String::fromUTF8 ("  \xc2\xb7  ")
             + juce::String::fromUTF8 (lira::harmony::chordAt (chordType).name);
    // 0 held notes shows a prompt, 1 gives "1 nota" and 3 gives "3 notas".
    if (mode == lira::HarmonyMode::midi)
        return heldNotes == 0 ? juce::String ("Toca notas MIDI")
                              : juce::String (heldNotes) + (heldNotes == 1 ? " nota" : " notas");
    return keyDisplayName (root, scale);
}

FollowView Content::followNow() const
{
    const auto& feed = processor.feed;
    // The followed chord is stored packed in an atomic and is unpacked here. The chord root and
    // type passed in are the hand-chosen parameter indices.
    return followView (areaParameters.followChords.isOn(), feed.chordSourcePresent.load(),
                       lira::FollowedChord::unpack (feed.followedChord.load()), areaParameters.chordRoot.index(),
                       areaParameters.chordType.index());
}

void Content::paintKeyPanel (juce::Graphics& g)
{
    const PanelValues values (processor.parameters);
    const auto mode = values.harmonyMode();

    drawFixedText (g, *assets, keyPanelTitle (mode), keyTitleText, colourCyan.withAlpha ((juce::uint8) 0x8c),
                   juce::Justification::centredLeft);

    // The readout brightens only while the pointer is over the detector control.
    const auto readout = detectorReadout (processor.getKeyDetection(), clockSeconds, hoverId == control::keyDetector);
    drawFixedText (g, *assets, detectorReadoutLine (readout), detectorReadoutText, readout.colour,
                   juce::Justification::centredRight);

    const bool chordMode = mode == lira::HarmonyMode::chord;
    const auto follow = followNow();
    const auto mainText = keyPanelMainText (mode, values.index (lira::ids::root), values.index (lira::ids::scale),
                                            follow.chordRoot, follow.chordType, processor.feed.heldNoteCount.load());
    // Chord mode uses its own box, whose smaller font fits the longer chord text.
    const auto& mainBox = chordMode ? chordMainText : keyMainText;
    // The mint colour marks a live followed chord. A hand-chosen chord stays ice-coloured even in
    // chord mode.
    const auto mainColour = chordMode && follow.showsFollowed ? colourMint : colourIce;
    drawFixedText (g, *assets, mainText, mainBox, mainColour.withAlpha ((juce::uint8) (hoverId == control::keyName ? 0xff : 0xeb)),
                   juce::Justification::centredLeft);

    if (chordMode)
    {
        const bool hovered = hoverId == control::followLamp;
        // When lit, the lamp is mint, and fully opaque when hovered. When off, it is ice when
        // hovered and mist otherwise.
        const auto lampColour = follow.following ? colourMint.withAlpha ((juce::uint8) (hovered ? 0xff : 0xbf))
                                                 : (hovered ? colourIce : colourMist);
        drawFixedText (g, *assets, followLampLine(), followLampText, lampColour, juce::Justification::centredRight);
        if (follow.noInput)
            drawFixedText (g, *assets, noChordInputStatus, followStatusText, colourAmber, juce::Justification::centredLeft);
    }

    // Tab t is selected when its harmony mode equals the current one, so exactly one tab gets the
    // filled cyan look.
    for (int t = 0; t < lira::numHarmonyModes; ++t)
    {
        const auto r = layout::modeTab (t);
        const bool selected = lira::harmonyModeAt (t) == mode;
        if (selected)
        {
            g.setColour (colourCyan.withAlpha ((juce::uint8) 0x1f));
            g.fillRect (r);
            g.setColour (colourCyan);
        }
        else
        {
            g.setColour (juce::Colour (0x33c8e6f0u));
        }
        g.drawRect (r, 1.0f);

        // A selected tab's label ignores hover. Unselected labels brighten to ice under the
        // pointer.
        const auto labelColour = selected ? juce::Colour (0xffbfe9ffu)
                                          : (hoverId == control::modeTab (t) ? colourIce : colourMist);
        drawFixedText (g, *assets, modeTabLabels[t], modeTabText (t), labelColour, juce::Justification::centred);
    }
}
} // namespace lui
