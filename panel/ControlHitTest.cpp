/*
 * Maps a design-space point to a control id by testing fixed layout shapes in a set order and
 * returning the first hit, or control::none. The voice strips are tried first, then the output
 * knobs, the output mode switch, the preset and header buttons and the key panel. Within a strip,
 * the knobs come before the fader, the buttons, the interval positions and the display. Where
 * shapes overlap, the earlier test wins. Knobs are circles, faders and interval positions are
 * vertical bands, and the other controls are rectangles, some grown by a reach.
 */
#include "panel/ControlHitTest.h"

#include "model/HarmonyMode.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"

#include <cmath>

namespace lui
{
namespace
{
bool nearPoint (juce::Point<float> p, juce::Point<float> centre, float radius) noexcept
{
    // Strictly less than: a point exactly at the radius misses.
    return p.getDistanceFrom (centre) < radius;
}

/** Within `reach` of a vertical line at x, strictly between two heights. */
bool nearLine (juce::Point<float> p, float x, float reach, float top, float bottom) noexcept
{
    // Every bound is strict, so a point exactly at the reach, the top or the bottom misses.
    return std::abs (p.x - x) < reach && p.y > top && p.y < bottom;
}

int voiceControlAt (juce::Point<float> p, int i) noexcept
{
    for (int k = 0; k < layout::numVoiceKnobs; ++k)
        if (nearPoint (p, layout::voiceKnobCentre (i, k), layout::voiceKnobPressRadius))
            return control::voiceKnob (i, k);

    if (nearLine (p, layout::faderX (i), layout::faderReach, layout::faderPressTopY, layout::faderPressBottomY))
        return control::voiceFader (i);

    // The S, M and ON buttons, each grown by 3 on every side.
    const auto hits = [&] (const layout::Rect& r) { return r.expanded (3.0f).contains (p); };
    if (hits (layout::soloButton (i)))
        return control::voiceSolo (i);
    if (hits (layout::muteButton (i)))
        return control::voiceMute (i);
    if (hits (layout::onButton (i)))
        return control::voiceOn (i);

    // The first step whose band holds the point wins, so where two bands overlap the lower j is
    // chosen.
    for (int j = 0; j < layout::numSteps; ++j)
        if (nearLine (p, layout::stepDot (i, j).x, layout::stepReach, layout::stepPressTopY, layout::stepPressBottomY))
            return control::intervalPosition (i, j);

    if (layout::stripDisplay (i).contains (p))
        return control::voiceDisplay (i);

    return control::none;
}
} // namespace

int controlAt (juce::Point<float> p, bool followLampShown) noexcept
{
    // The strips are tried in voice order, and the first one that reports a control decides.
    for (int i = 0; i < lira::numVoices; ++i)
        if (const int id = voiceControlAt (p, i); id != control::none)
            return id;

    for (int k = 0; k < layout::numOutputKnobs; ++k)
        if (nearPoint (p, layout::outputKnobCentre (k), layout::outputKnobPressRadius))
            return control::outputKnob (k);

    // The switch is grown by its reach so that a point just outside its drawn box still hits it.
    if (layout::outModeSwitch.expanded (layout::outModeSwitchReach).contains (p))
        return control::outModeSwitch;

    if (layout::previousPresetArrow.contains (p))
        return control::previousPreset;
    if (layout::nextPresetArrow.contains (p))
        return control::nextPreset;
    if (layout::presetNameArea.contains (p))
        return control::presetName;

    if (layout::saveButton.contains (p))
        return control::saveButton;
    if (layout::compareButton.contains (p))
        return control::compareButton;
    if (layout::bypassButton.contains (p))
        return control::bypassButton;
    if (layout::menuButton.contains (p))
        return control::menuButton;

    // The detector readout is grown by its reach and is tested before the key name, so it wins
    // wherever the two overlap.
    if (layout::detectorReadoutArea.expanded (layout::detectorReach).contains (p))
        return control::keyDetector;
    if (layout::keyNameArea.contains (p))
        return control::keyName;
    // When the lamp is not shown, its area falls through to the mode tabs and then to none.
    if (followLampShown && layout::followLamp.contains (p))
        return control::followLamp;
    for (int t = 0; t < lira::numHarmonyModes; ++t)
        if (layout::modeTab (t).contains (p))
            return control::modeTab (t);

    return control::none;
}
} // namespace lui
