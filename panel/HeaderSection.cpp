#include "panel/HeaderSection.h"

#include "editor/Palette.h"
#include "editor/Text.h"
#include "engine/LiraProcessor.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

namespace lui
{
juce::String latencyText (float latencyMs)
{
    return juce::String ((double) latencyMs);
}

void Content::paintHeader (juce::Graphics& g)
{
    const PanelValues values (processor.parameters);

    if (assets->logo.isValid())
        g.drawImage (assets->logo, layout::logoArea, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);

    drawTrackedText (g, "PRESET", { 574.0f, 33.0f, 562.0f, 14.0f }, makeFont (assets->mono, 9.5f), colourMist,
                     juce::Justification::centredLeft, 0.3f);

    const auto presetName = processor.presetManager->getCurrentPresetName();
    if (presetName.isNotEmpty())
        drawTrackedText (g, presetName, { 574.0f, 51.0f, 380.0f, 34.0f }, makeFont (assets->light, 24.0f), colourIce,
                         juce::Justification::centredLeft, 0.0f);

    const auto arrowFont = makeFont (assets->light, 26.0f);
    drawTrackedText (g, juce::String::fromUTF8 ("\xe2\x80\xb9"), { 1066.0f, 47.0f, 30.0f, 36.0f }, arrowFont,
                     colourCyan.withAlpha (hoverId == control::previousPreset ? 1.0f : 0.6f), juce::Justification::centred, 0.0f);
    drawTrackedText (g, juce::String::fromUTF8 ("\xe2\x80\xba"), { 1104.0f, 47.0f, 30.0f, 36.0f }, arrowFont,
                     colourCyan.withAlpha (hoverId == control::nextPreset ? 1.0f : 0.6f), juce::Justification::centred, 0.0f);

    drawTrackedText (g, "LAT " + latencyText (processor.feed.latencyMs.load()) + " ms", { 906.0f, 33.0f, 130.0f, 14.0f },
                     makeFont (assets->mono, 9.5f), colourMist, juce::Justification::centredRight, 0.2f);

    const bool saved = juce::Time::getMillisecondCounter() < savedNoticeUntil;
    if (saved)
        drawTrackedText (g, "GUARDADO", { 906.0f, 63.0f, 130.0f, 16.0f }, makeFont (assets->mono, 10.0f), colourMint,
                         juce::Justification::centredRight, 0.2f);
    drawGlowDash (g, layout::saveButton, colourMint, saved);

    drawGlowDash (g, layout::compareButton, colourCyan, true);
    drawTrackedText (g, processor.compareSlot == 0 ? "A" : "B", { 1302.5f, 51.0f, 85.0f, 28.0f }, makeFont (assets->medium, 14.0f),
                     colourIce.withAlpha (0.85f), juce::Justification::centred, 0.0f);

    drawGlowDash (g, layout::bypassButton, values.isOn (lira::ids::bypass) ? colourCoral : colourCyan, true);

    g.setColour (colourIce.withAlpha (hoverId == control::menuButton ? 0.95f : 0.6f));
    for (int d = -1; d <= 1; ++d)
        g.fillEllipse (1540.0f + 6.0f * (float) d - 1.6f, 59.4f, 3.2f, 3.2f);
}
} // namespace lui
