#include "panel/Content.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"
#include "panel/DevicePixels.h"
#include "panel/HarmonyOrb.h"
#include "panel/InputSection.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"
#include "panel/SectionAreas.h"

#include <cmath>

namespace lui
{
Content::Content (LiraProcessor& p)
    : processor (p), areaParameters (p.parameters),
      outerGlow (layout::orbCentre, orbGlowRadius, juce::Colour (0xff3fa8d8u)),
      innerGlow (layout::orbCentre, orbGlowRadius, juce::Colour (0xff5fc8ffu)),
      sphereLayer (orbSphereBounds, paintOrbSphere)
{
    setOpaque (true);
    setSize ((int) layout::designWidth, (int) layout::designHeight);
}

namespace
{
/** One smoothing step towards a target; a glow within a hair of its target comes to rest there, so an idle panel
    stops changing instead of creeping on through ever smaller steps. */
float smoothGlow (float glow, float target, float rate) noexcept
{
    const float next = glow + (target - glow) * rate;
    return std::abs (target - next) < 1.0e-4f ? target : next;
}
} // namespace

void Content::tick (double dt)
{
    const auto& feed = processor.feed;
    const PanelValues values (processor.parameters);

    clockSeconds += dt;

    const float level = feed.inputLevel.load();
    levelHistory[(size_t) levelHistoryWrite] = level;
    levelHistoryWrite = (levelHistoryWrite + 1) % levelHistorySize;

    // The glows smooth per tick, not per second, so they settle in the same number of frames at any step.
    inputGlow = smoothGlow (inputGlow, juce::jlimit (0.0f, 1.0f, level * 3.0f), 0.25f);

    for (int i = 0; i < lira::numVoices; ++i)
    {
        orbitPhase[(size_t) i] += (float) dt * orbitSpeed (i, values.voiceOn (i, lira::ids::on));
        const float v = feed.voiceLevel[(size_t) i].load();
        voiceGlow[(size_t) i] = smoothGlow (voiceGlow[(size_t) i], juce::jlimit (0.0f, 1.0f, v * 4.0f), 0.3f);
    }

    // The trace's window follows the singer's average register.
    TraceRings rings;
    readTraceRings (feed, rings);
    traceCentre += (sungMean (rings[0].data(), traceLength) - traceCentre) * 0.1f;

    // Joined into a few boxes: the window then blits the frame through a clip of few rectangles, which the renderer
    // cuts the frame to with less work than to the many small areas that change while the voice sounds.
    const auto changed = frame.changedAreas (shownAreas());
    for (const auto& area : joinedRectangles ({ changed.begin(), changed.end() }))
    {
        requestedAreas.add (area);
        repaint (area);
    }
}

void Content::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto painted = frame.update (
        scale, shownAreas(),
        [this] (juce::Graphics& frameGraphics, const juce::RectangleList<int>& where, juce::Rectangle<int> deviceClip)
        {
            paintDeviceClip = deviceClip;
            paintOverBackground (frameGraphics, where);
        },
        backgroundAt (scale));
    frame.draw (g);

    // A value that moved between the tick and this paint changed pixels no tick asked for: they reach the screen with
    // the next repaint.
    for (const auto& area : painted)
        if (! requestedAreas.containsRectangle (area))
            repaint (area);
    requestedAreas.clear();
}

void Content::paintPanel (juce::Graphics& g, const juce::RectangleList<int>& where, juce::Rectangle<int> deviceClip)
{
    paintDeviceClip = deviceClip;
    paintBackground (g);
    paintOverBackground (g, where);
}

void Content::paintOverBackground (juce::Graphics& g, const juce::RectangleList<int>& where)
{
    if (where.intersectsRectangle (sectionArea::header))
        paintHeader (g);
    if (where.intersectsRectangle (sectionArea::inputMeter))
        paintInputMeter (g);
    if (where.intersectsRectangle (sectionArea::keyPanel))
        paintKeyPanel (g);
    if (where.intersectsRectangle (sectionArea::orb))
        paintOrb (g);
    for (int i = 0; i < lira::numVoices; ++i)
        if (where.intersectsRectangle (sectionArea::strip (i)))
            paintVoiceStrip (g, i);
    if (where.intersectsRectangle (sectionArea::output))
        paintOutputSection (g);
    if (where.intersectsRectangle (sectionArea::trace))
        paintLiveTrace (g);
    paintValueBubble (g);
}

const juce::Image& Content::backgroundAt (float deviceScale)
{
    // Resampling the big picture is costly, so it is redone only when the device pixel scale moves.
    if (! cachedBackground.isValid() || std::abs (deviceScale - cachedScale) > 0.01f)
    {
        cachedScale = deviceScale;
        const auto w = juce::roundToInt (layout::designWidth * deviceScale);
        const auto h = juce::roundToInt (layout::designHeight * deviceScale);
        cachedBackground = assets->background.isValid()
                               ? assets->background.rescaled (w, h, juce::Graphics::highResamplingQuality)
                               : juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    }
    return cachedBackground;
}

void Content::paintBackground (juce::Graphics& g)
{
    const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& background = backgroundAt (s);
    if (! g.getClipBounds().isEmpty())
        drawAtDevicePixel (g, background, {}, s, paintDeviceClip);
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
