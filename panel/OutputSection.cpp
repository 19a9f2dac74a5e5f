/*
 * Paints the output section: the output knobs' arcs, the out-mode switch with its dash and lamps,
 * and the two level meters. meterSegments gives each meter's lit segment count and
 * meterSegmentColour gives each segment's colour.
 */
#include "panel/OutputSection.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "panel/Content.h"
#include "panel/KnobParameters.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PanelValues.h"

#include <array>
#include <cmath>

namespace lui
{
int meterSegments (float level) noexcept
{
    // Anything at or above 0 dB lights every segment; silence, or a level that is not a number, lights none.
    const float d = level > 0.0f ? juce::jlimit (-60.0f, 0.0f, 20.0f * std::log10 (level)) : -60.0f;
    // Maps -48..0 dB onto 0..16 segments. For example, a level of 0.5 is about -6 dB, giving
    // 42/48*16 ≈ 14 segments, while -60 dB gives -4, which is clamped to 0.
    const int n = (int) std::round ((d + 48.0f) / 48.0f * 16.0f);
    return juce::jlimit (0, layout::outputMeterSegments, n);
}

juce::Colour meterSegmentColour (int segment) noexcept
{
    // Segments 14 and 15 take the top colour, segments 11 to 13 the middle one, and the rest cyan.
    if (segment >= 14)
        return juce::Colour (0xffff8a70u);
    if (segment >= 11)
        return juce::Colour (0xffffd27au);
    return colourCyan;
}

void Content::paintOutputSection (juce::Graphics& g)
{
    const PanelValues values (processor.parameters);
    for (int k = 0; k < layout::numOutputKnobs; ++k)
        drawKnobArc (g, layout::outputKnobCentre (k), layout::outputKnobRadius, values.normalised (outputKnobIds[(size_t) k]),
                     colourCyan, false, true);

    // The out-mode switch chooses the colour of its dash and lamps, and which of the two lamp rows
    // lights.
    const bool voicesOnly = values.isOn (lira::ids::outmode);
    const auto colour = voicesOnly ? colourAmber : colourCyan;
    drawGlowDash (g, layout::outModeSwitch.translated (0.0f, -layout::outModeDashLift), colour, true);
    const float lampY = layout::outModeLampY[voicesOnly ? 1 : 0];
    for (float x : layout::outModeLampX)
    {
        g.setColour (colour.withAlpha (0.3f));
        g.fillEllipse (x - 5.0f, lampY - 5.0f, 10.0f, 10.0f);
        g.setColour (colour);
        g.fillEllipse (x - 2.5f, lampY - 2.5f, 5.0f, 5.0f);
    }

    // Each channel's level is loaded once per paint, so a column's lit count and its segments come
    // from the same value.
    const std::array<float, 2> levels { processor.feed.outputLevelL.load(), processor.feed.outputLevelR.load() };
    for (int column = 0; column < 2; ++column)
    {
        const int lit = meterSegments (levels[(size_t) column]);
        for (int s = 0; s < lit; ++s)
        {
            g.setColour (meterSegmentColour (s));
            g.fillRect (layout::outputMeterSegment (column, s));
        }
    }
}
} // namespace lui
