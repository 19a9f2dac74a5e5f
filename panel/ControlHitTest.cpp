#include "panel/ControlHitTest.h"

#include "panel/ControlIds.h"
#include "panel/Layout.h"

#include <cmath>

namespace lui
{
namespace
{
bool within (float v, float low, float high) noexcept { return low <= v && v < high; }

bool inRect (juce::Point<float> p, float x, float y, float w, float h) noexcept
{
    return within (p.x, x, x + w) && within (p.y, y, y + h);
}

bool nearPoint (juce::Point<float> p, juce::Point<float> centre, float radius) noexcept
{
    return p.getDistanceFrom (centre) < radius;
}

int voiceControlAt (juce::Point<float> p, int i) noexcept
{
    const float x0 = layout::stripX (i);

    for (int k = 0; k < layout::numVoiceKnobs; ++k)
        if (nearPoint (p, layout::voiceKnobCentre (i, k), 35.5f))
            return control::voiceKnob (i, k);

    if (std::abs (p.x - layout::faderX (i)) < 26.0f && p.y > 325.0f && p.y < 775.0f)
        return control::voiceFader (i);

    // The S, M and ON buttons, each grown by 3 on every side.
    const auto grown = [&] (const layout::Rect& r) { return r.expanded (3.0f); };
    const auto hits = [&] (const layout::Rect& r) { return inRect (p, r.getX(), r.getY(), r.getWidth(), r.getHeight()); };
    if (hits (grown (layout::soloButton (i))))
        return control::voiceSolo (i);
    if (hits (grown (layout::muteButton (i))))
        return control::voiceMute (i);
    if (hits (grown (layout::onButton (i))))
        return control::voiceOn (i);

    for (int j = 0; j < layout::numSteps; ++j)
        if (std::abs (p.x - layout::stepDot (i, j).x) < 8.5f && p.y > 281.0f && p.y < 308.0f)
            return control::intervalPosition (i, j);

    if (inRect (p, x0 + 10.0f, 165.0f, 160.0f, 100.0f))
        return control::voiceDisplay (i);

    return control::none;
}
} // namespace

int controlAt (juce::Point<float> p) noexcept
{
    for (int i = 0; i < layout::numVoices; ++i)
        if (const int id = voiceControlAt (p, i); id != control::none)
            return id;

    for (int k = 0; k < layout::numOutputKnobs; ++k)
        if (nearPoint (p, layout::outputKnobCentre (k), 50.0f))
            return control::outputKnob (k);

    const auto& sw = layout::outModeSwitch.expanded (4.0f);
    if (inRect (p, sw.getX(), sw.getY(), sw.getWidth(), sw.getHeight()))
        return control::outModeSwitch;

    // Header: the arrows and the preset name hang off the preset box.
    const auto& pb = layout::presetBox;
    const float pbRight = pb.getRight();
    if (inRect (p, pbRight - 84.0f, pb.getY() + 22.0f, 30.0f, 36.0f))
        return control::previousPreset;
    if (inRect (p, pbRight - 46.0f, pb.getY() + 22.0f, 30.0f, 36.0f))
        return control::nextPreset;
    if (inRect (p, pb.getX() + 10.0f, pb.getY() + 20.0f, 420.0f, 40.0f))
        return control::presetName;

    const auto inButton = [&] (const layout::Rect& r) { return inRect (p, r.getX(), r.getY(), r.getWidth(), r.getHeight()); };
    if (inButton (layout::saveButton))
        return control::saveButton;
    if (inButton (layout::compareButton))
        return control::compareButton;
    if (inButton (layout::bypassButton))
        return control::bypassButton;
    if (inButton (layout::menuButton))
        return control::menuButton;

    // Key panel: the detector readout at the top right, the key name, the mode tabs along the bottom.
    const auto& kb = layout::keyBox;
    if (inRect (p, kb.getRight() - 96.0f - 4.0f, kb.getY() + 5.0f - 4.0f, 96.0f, 22.0f))
        return control::keyDetector;
    if (inRect (p, kb.getX() + 9.0f, kb.getY() + 18.0f, 230.0f, 34.0f))
        return control::keyName;
    for (int t = 0; t < 3; ++t)
        if (inRect (p, 574.0f + 79.0f * (float) t, kb.getBottom() - 27.0f, 74.0f, 20.0f))
            return control::modeTab (t);

    return control::none;
}
} // namespace lui
