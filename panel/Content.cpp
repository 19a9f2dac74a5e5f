#include "panel/Content.h"

#include "editor/Palette.h"
#include "editor/Text.h"
#include "engine/LiraProcessor.h"
#include "panel/HarmonyOrb.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <cmath>

namespace lui
{
Content::Content (LiraProcessor& p)
    : processor (p), assets (getSharedAssets()),
      outerGlow (layout::orbCentre, orbGlowRadius, juce::Colour (0xff3fa8d8u)),
      innerGlow (layout::orbCentre, orbGlowRadius, juce::Colour (0xff5fc8ffu))
{
    setOpaque (true);
    setSize ((int) layout::designWidth, (int) layout::designHeight);
}

void Content::tick (double dt)
{
    const auto& feed = processor.feed;
    const PanelValues values (processor.parameters);

    clockSeconds += dt;

    const float level = feed.inputLevel.load();
    levelHistory[(size_t) levelHistoryWrite] = level;
    levelHistoryWrite = (levelHistoryWrite + 1) % levelHistorySize;

    // The glows smooth per tick, not per second, so they settle in the same number of frames at any step.
    inputGlow += (juce::jlimit (0.0f, 1.0f, level * 3.0f) - inputGlow) * 0.25f;

    for (int i = 0; i < layout::numVoices; ++i)
    {
        orbitPhase[(size_t) i] += (float) dt * orbitSpeed (i, values.voiceOn (i, lira::ids::on));
        const float v = feed.voiceLevel[(size_t) i].load();
        voiceGlow[(size_t) i] += (juce::jlimit (0.0f, 1.0f, v * 4.0f) - voiceGlow[(size_t) i]) * 0.3f;
    }

    repaint();
}

void Content::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintHeader (g);
    paintInputMeter (g);
    paintKeyPanel (g);
    paintOrb (g);
    for (int i = 0; i < layout::numVoices; ++i)
        paintVoiceStrip (g, i);
    paintOutputSection (g);
    paintLiveTrace (g);
    paintValueBubble (g);
}

void Content::paintBackground (juce::Graphics& g)
{
    // Resampling the big picture is costly, so it is redone only when the device pixel scale moves.
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! cachedBackground.isValid() || std::abs (s - cachedScale) > 0.01f)
    {
        cachedScale = s;
        const auto w = juce::roundToInt (layout::designWidth * s);
        const auto h = juce::roundToInt (layout::designHeight * s);
        cachedBackground = assets->background.isValid()
                               ? assets->background.rescaled (w, h, juce::Graphics::highResamplingQuality)
                               : juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    }

    if (cachedBackground.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageTransformed (cachedBackground, juce::AffineTransform::scale (1.0f / s));
}

void Content::paintValueBubble (juce::Graphics& g)
{
    const int id = dragId >= 0 ? dragId : hoverId;
    const auto target = parameterForControl (id);
    if (! target)
        return;
    auto* parameter = processor.parameters.getParameter (target->parameterId);
    if (parameter == nullptr)
        return;

    const auto text = bubbleText (*parameter);
    const auto font = makeFont (assets->mono, 10.0f);
    const auto box = bubbleBox (target->anchor, font.getStringWidthFloat (text));
    g.setColour (juce::Colour (0xf2030508u));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (colourCyan.withAlpha (0.5f));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    drawTrackedText (g, text, box, font, colourIce, juce::Justification::centred, 0.0f);
}
} // namespace lui
