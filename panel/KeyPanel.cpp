#include "panel/KeyPanel.h"

#include "editor/MusicText.h"
#include "editor/Palette.h"
#include "editor/Text.h"
#include "engine/LiraProcessor.h"
#include "model/HarmonyTables.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <cmath>

namespace lui
{
DetectorReadout detectorReadout (bool listening, double clockSeconds, double detectedUntil, double failedUntil,
                                 double listenSeconds, bool hovered)
{
    if (listening)
        return { "ESCUCHANDO " + juce::String (listenSeconds) + " s",
                 colourAmber.withAlpha ((float) (std::abs (std::sin (4.0 * clockSeconds)) * 0.4 + 0.6)) };
    if (clockSeconds < detectedUntil)
        return { "DETECTADO", colourMint };
    if (clockSeconds < failedUntil)
        return { "NO SE PUDO", colourCoral };
    return { "VEX-KEY", colourMint.withAlpha ((juce::uint8) (hovered ? 0xff : 0xbf)) };
}

juce::String keyPanelTitle (int mode)
{
    return mode == 2 ? "ACORDE" : (mode == 1 ? "MODO MIDI" : "TONALIDAD");
}

juce::String keyPanelMainText (int mode, int root, int scale, int chordRoot, int chordType, int heldNotes)
{
    if (mode == 2)
        return chordSymbol (chordRoot, chordType) + juce::String::fromUTF8 ("  \xc2\xb7  ")
             + juce::String::fromUTF8 (lira::harmony::chordAt (chordType).name);
    if (mode == 1)
        return heldNotes == 0 ? juce::String ("Toca notas MIDI")
                              : juce::String (heldNotes) + (heldNotes == 1 ? " nota" : " notas");
    return keyDisplayName (root, scale);
}

void Content::paintKeyPanel (juce::Graphics& g)
{
    const PanelValues values (processor.parameters);
    const int mode = values.index (lira::ids::mode);

    drawTrackedText (g, keyPanelTitle (mode), { 574.0f, 151.0f, 232.0f, 12.0f }, makeFont (assets->mono, 8.5f),
                     colourCyan.withAlpha ((juce::uint8) 0x8c), juce::Justification::centredLeft, 0.35f);

    const auto readout = detectorReadout (processor.feed.keyDetectActive.load(), clockSeconds, detectedUntil, failedUntil,
                                          keyListenSeconds, hoverId == control::keyDetector);
    drawTrackedText (g, readout.text + juce::String::fromUTF8 (" \xe2\x97\x8f"), { 719.0f, 150.0f, 88.0f, 14.0f },
                     makeFont (assets->mono, 8.5f), readout.colour, juce::Justification::centredRight, 0.2f);

    const auto mainText = keyPanelMainText (mode, values.index (lira::ids::root), values.index (lira::ids::scale),
                                            values.index (lira::ids::chRoot), values.index (lira::ids::chType),
                                            processor.feed.heldNoteCount.load());
    drawTrackedText (g, mainText, { 574.0f, 163.0f, 230.0f, 34.0f }, makeFont (assets->light, mode == 2 ? 21.0f : 24.0f),
                     colourIce.withAlpha ((juce::uint8) (hoverId == control::keyName ? 0xff : 0xeb)),
                     juce::Justification::centredLeft, 0.0f);

    static const char* const tabLabels[] { "ESCALA", "MIDI", "ACORDES" };
    for (int t = 0; t < 3; ++t)
    {
        const auto r = layout::modeTab (t);
        const bool selected = t == mode;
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

        const auto labelColour = selected ? juce::Colour (0xffbfe9ffu)
                                          : (hoverId == control::modeTab (t) ? colourIce : colourMist);
        drawTrackedText (g, tabLabels[t], r, makeFont (assets->mono, 8.5f), labelColour, juce::Justification::centred, 0.3f);
    }
}
} // namespace lui
