#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace lui
{
/** The filled outlines of the voices' orbit lines (a thin line for a voice that is on, dashes for one that is off),
    split into the half behind the orb and the half in front. Their shape never changes, so they are made once per
    device pixel scale instead of being traced and stroked again for every repaint that touches the orb. */
class OrbitOutlines
{
public:
    /** The outline to fill for a voice's half orbit; empty when that half has no points. */
    const juce::Path& get (int voice, bool front, bool on, float deviceScale);

private:
    std::array<juce::Path, 16> outlines;
    std::array<bool, 16> made {};
    float scale = -1.0f;
};
} // namespace lui
