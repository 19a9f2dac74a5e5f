/*
 * Builds and caches the filled outline of one half of a voice's orbit, either the half in front of
 * the orb or the half behind it. The outline is a solid stroke when the voice is on and dashes
 * when it is off. halfOrbit samples the orbit and keeps only the requested half. get strokes each
 * slot at most once per device scale and returns a reference into the cache.
 */
#include "panel/OrbitOutlines.h"

#include "panel/HarmonyOrb.h"

namespace lui
{
namespace
{
juce::Path halfOrbit (int voice, bool front)
{
    juce::Path path;
    bool previousBelongs = false;
    // The loop runs to 120 inclusive, so the last sample is back at a full turn and the closing
    // segment gets traced.
    for (int t = 0; t <= 120; ++t)
    {
        const auto point = orbitPoint (voice, juce::MathConstants<float>::twoPi * (float) t / 120.0f);
        const bool belongs = point.inFront() == front;
        if (belongs)
        {
            // A point that follows one outside the half starts a new subpath, so the pieces are
            // never joined across the other half.
            if (previousBelongs)
                path.lineTo (point.position);
            else
                path.startNewSubPath (point.position);
        }
        previousBelongs = belongs;
    }
    return path;
}
} // namespace

const juce::Path& OrbitOutlines::get (int voice, bool front, bool on, float deviceScale)
{
    if (deviceScale != scale)
    {
        scale = deviceScale;
        made.fill (false);
    }

    // The slot is voice*4, plus 2 for front, plus 1 for on: voice 2, front and on gives slot 11.
    // With 16 slots, voice must be 0 to 3.
    const auto index = (size_t) (voice * 4 + (front ? 2 : 0) + (on ? 1 : 0));
    if (! made[index])
    {
        made[index] = true;
        const auto path = halfOrbit (voice, front);
        auto& outline = outlines[index];
        outline.clear();
        if (! path.isEmpty())
        {
            // Exactly what strokePath and a dashed stroke would fill for this path at this scale.
            if (on)
            {
                juce::PathStrokeType (front ? 1.3f : 1.0f).createStrokedPath (outline, path, {}, deviceScale);
            }
            else
            {
                static constexpr float dashes[] { 3.0f, 5.0f };
                juce::PathStrokeType (1.0f).createDashedStroke (outline, path, dashes, 2);
            }
        }
    }
    return outlines[index];
}
} // namespace lui
