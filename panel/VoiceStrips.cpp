/*
 * Builds the words of a voice strip and paints one strip of the panel. `stripTexts` chooses the
 * title, step label and caption from the harmony mode and the voice's interval index.
 * `stripShowsNote` decides whether the note name or a placeholder is drawn. `paintVoiceStrip`
 * reads the parameters through `PanelValues` and the live note from the processor's feed, then
 * draws in this order: texts, level bar, interval markers, knob arcs, fader fill and cap, and
 * finally the solo, mute and on dashes. Everything is dimmed by `stripAlpha` while the voice is
 * off.
 */
#include "panel/VoiceStrips.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"
#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/KnobParameters.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <array>
#include <cmath>

namespace lui
{
StripTexts stripTexts (lira::HarmonyMode mode, int step)
{
    // `s` is the interval index of the step. Index 4 gets the "DOBLA TU VOZ" caption; indices
    // above 4 get "ARRIBA" and indices below get "ABAJO". For example, s = 6 gives "ARRIBA"
    // followed by the fixed suffix.
    const int s = lira::harmony::intervalIndex (step);
    const bool followsKeyboard = mode == lira::HarmonyMode::midi;
    const auto title = followsKeyboard ? juce::String ("NOTA MIDI") : juce::String::fromUTF8 (lira::harmony::intervalWord (s));
    // In MIDI mode the voice follows the keyboard, so the step label stays empty and the drawing
    // code skips it.
    if (followsKeyboard)
        return { title, {}, "SIGUE TU TECLADO" };

    const auto caption = s == 4 ? juce::String ("DOBLA TU VOZ")
                                : juce::String (s > 4 ? "ARRIBA" : "ABAJO") + juce::String::fromUTF8 (" \xc2\xb7 GRADOS");
    return { title, lira::harmony::intervalLabel (s), caption };
}

bool stripShowsNote (float voiceNote, float inputNote, lira::HarmonyMode mode) noexcept
{
    // For example, voiceNote 64 with inputNote 0 shows the note only in MIDI mode; in any other
    // mode the strip shows the placeholder until something is sung.
    return voiceNote > 0.0f && (inputNote > 0.0f || mode == lira::HarmonyMode::midi);
}

void Content::paintVoiceStrip (juce::Graphics& g, int i)
{
    using namespace lira::ids;
    const PanelValues values (processor.parameters);
    const auto& feed = processor.feed;
    const auto colour = voiceColours[(size_t) i];

    const bool on = values.voiceOn (i, lira::ids::on);
    const bool muted = values.voiceOn (i, mute);
    const bool soloed = values.voiceOn (i, solo);
    const int step = (int) values.voiceRaw (i, lira::ids::step);
    const auto mode = values.harmonyMode();
    // An off voice draws its texts, bar, markers and dashes at 0.38 of their alpha.
    const float a = stripAlpha (on);
    const auto texts = stripTexts (mode, step);

    drawFixedText (g, *assets, texts.title, inStrip (stripTitleText, i), colourIce.withAlpha (a), juce::Justification::centredLeft);

    const float voiceNote = feed.voiceNote[(size_t) i].load();
    // When no note is shown, a fixed placeholder string is drawn in its place.
    const auto noteText = stripShowsNote (voiceNote, feed.inputNote.load(), mode)
                              ? noteNameWithOctave ((int) std::round (voiceNote))
                              : juce::String::fromUTF8 ("\xe2\x80\x94");
    drawFixedText (g, *assets, noteText, inStrip (stripNoteText, i), colour.withAlpha (a), juce::Justification::centredLeft);

    if (texts.stepLabel.isNotEmpty())
        drawFixedText (g, *assets, texts.stepLabel, inStrip (stripStepText, i), colour.withAlpha (a), juce::Justification::centredRight);
    drawFixedText (g, *assets, texts.caption, inStrip (stripCaptionText, i), colourMist.withMultipliedAlpha (a),
                   juce::Justification::centredLeft);

    // The glow is clamped so the bar never leaves its box. The bar grows up from the bottom, so a
    // glow of 0.5 fills the lower half.
    const float glow = juce::jlimit (0.0f, 1.0f, voiceGlow[(size_t) i]);
    g.setColour (colour.withAlpha (0.8f * a));
    const auto bar = layout::stripLevelBar (i);
    g.fillRect (bar.withTop (bar.getBottom() - bar.getHeight() * glow));

    const int selected = lira::harmony::intervalIndex (step);
    for (int j = 0; j < layout::numSteps; ++j)
    {
        const auto marker = layout::stepMarker (i, j);
        // The selected position is highlighted only outside MIDI mode. The hover highlight uses
        // `else`, so it applies only to positions that are not drawn as selected.
        if (j == selected && mode != lira::HarmonyMode::midi)
        {
            g.setColour (colour.withAlpha (0.35f * a));
            g.fillRoundedRectangle (marker.expanded (3.0f), 3.0f);
            g.setColour (colour.withAlpha (a));
            g.fillRect (marker);
            drawFixedText (g, *assets, lira::harmony::intervalLabel (j), stepPositionText (i, j), colour.withAlpha (a),
                           juce::Justification::centred);
        }
        else if (hoverId == control::intervalPosition (i, j))
        {
            g.setColour (colourIce.withAlpha ((juce::uint8) 0x66));
            g.fillRect (marker);
        }
    }

    for (int k = 0; k < layout::numVoiceKnobs; ++k)
        drawKnobArc (g, layout::voiceKnobCentre (i, k), layout::voiceKnobRadius,
                     values.voiceNormalised (i, voiceKnobSuffixes[(size_t) k]), colour, k <= 1, on);

    // Only `on` and `mute` decide how bright the fader is; solo does not change it here.
    const bool live = on && ! muted;
    const float faderX = layout::faderX (i);
    const float y = layout::faderYFor (values.voiceNormalised (i, lvl));
    // The fill runs from the fader's value position down to the fixed bottom of the fill.
    const float fillHeight = layout::faderFillBottomY - y;
    g.setColour (colour.withAlpha ((juce::uint8) (live ? 0xff : 0x4c)));
    // A thin bright core 2.4 units wide, followed by a faint halo 8 units wide at the same height.
    g.fillRect (juce::Rectangle<float> (faderX - 1.2f, y, 2.4f, fillHeight));
    g.setColour (colour.withAlpha (live ? 0.25f : 0.08f));
    g.fillRect (juce::Rectangle<float> (faderX - 4.0f, y, 8.0f, fillHeight));
    // The cap is drawn only when its image loaded; otherwise the fader shows its fill alone.
    if (assets->cap.isValid())
    {
        // The cap is solid metal: drawn at full strength whatever alpha the fill before it left set.
        g.setOpacity (1.0f);
        g.drawImage (assets->cap, layout::faderCap (i, y), juce::RectanglePlacement::stretchToFit);
    }

    // All three dashes are drawn `stripDashLift` units above their button rectangles.
    const auto lift = [] (juce::Rectangle<float> button) { return button.translated (0.0f, -layout::stripDashLift); };
    drawGlowDash (g, lift (layout::soloButton (i)), colourAmber, soloed);
    drawGlowDash (g, lift (layout::muteButton (i)), colourCoral, muted);
    drawGlowDash (g, lift (layout::onButton (i)), colour, on);
}
} // namespace lui
