#include "panel/HeaderSection.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <cmath>

namespace lui
{
namespace
{
    /** The logo, drawn pixel for pixel from a copy made at the device size: the 500 x 200 picture shrinks six to
        eight times into its 80 x 32 units, too far for one resampling step to keep its letters. */
    void drawLogo (juce::Graphics& g, const Assets& assets)
    {
        const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto place = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid)
                               .appliedTo (assets.logo.getBounds().toFloat(), layout::logoArea);
        const auto image = assets.logoAt (juce::roundToInt (place.getWidth() * s), juce::roundToInt (place.getHeight() * s));
        if (! image.isValid())
            return;
        // Whole device pixels, so the copy is not blurred again by a fractional offset.
        const float x = std::round (place.getX() * s) / s;
        const float y = std::round (place.getY() * s) / s;
        g.setOpacity (1.0f);
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / s).translated (x, y));
    }
} // namespace

juce::String latencyText (float latencyMs)
{
    return juce::String ((double) latencyMs);
}

juce::String latencyLine (float latencyMs)
{
    return "LAT " + latencyText (latencyMs) + " ms";
}

juce::String presetNameLine (const Assets& assets, const juce::String& name)
{
    const float room = presetNameText.area.getWidth();
    if (widthIn (assets, name, presetNameText) <= room)
        return name;

    // The longest start of the name that still fits with the ellipsis after it, found by halving (this runs
    // on every frame while such a name is current).
    const auto ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    const auto shortened = [&] (int length) { return name.substring (0, length).trimEnd() + ellipsis; };
    int fits = 0, tooLong = name.length();
    while (tooLong - fits > 1)
    {
        const int middle = (fits + tooLong) / 2;
        if (widthIn (assets, shortened (middle), presetNameText) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    return shortened (fits);
}

void Content::paintHeader (juce::Graphics& g)
{
    const PanelValues values (processor.parameters);

    if (assets->logo.isValid())
        drawLogo (g, *assets);

    drawFixedText (g, *assets, "PRESET", presetLabelText, colourMist, juce::Justification::centredLeft);

    const auto presetName = processor.presetManager->getCurrentPresetName();
    if (presetName.isNotEmpty())
        drawFixedText (g, *assets, presetNameLine (*assets, presetName), presetNameText, colourIce, juce::Justification::centredLeft);

    drawFixedText (g, *assets, juce::String::fromUTF8 ("\xe2\x80\xb9"), previousArrowText,
                   colourCyan.withAlpha (hoverId == control::previousPreset ? 1.0f : 0.6f), juce::Justification::centred);
    drawFixedText (g, *assets, juce::String::fromUTF8 ("\xe2\x80\xba"), nextArrowText,
                   colourCyan.withAlpha (hoverId == control::nextPreset ? 1.0f : 0.6f), juce::Justification::centred);

    drawFixedText (g, *assets, latencyLine (processor.feed.latencyMs.load()), latencyReadoutText, colourMist,
                   juce::Justification::centredRight);

    const bool saved = juce::Time::getMillisecondCounter() < savedNoticeUntil;
    if (saved)
        drawFixedText (g, *assets, "GUARDADO", savedNoticeText, colourMint, juce::Justification::centredRight);
    drawGlowDash (g, layout::saveButton, colourMint, saved);

    drawGlowDash (g, layout::compareButton, colourCyan, true);
    drawFixedText (g, *assets, processor.compareSlot == 0 ? "A" : "B", compareLetterText, colourIce.withAlpha (0.85f),
                   juce::Justification::centred);

    drawGlowDash (g, layout::bypassButton, values.isOn (lira::ids::bypass) ? colourCoral : colourCyan, true);

    g.setColour (colourIce.withAlpha (hoverId == control::menuButton ? 0.95f : 0.6f));
    for (int d = -1; d <= 1; ++d)
        g.fillEllipse (1540.0f + 6.0f * (float) d - 1.6f, 59.4f, 3.2f, 3.2f);
}
} // namespace lui
