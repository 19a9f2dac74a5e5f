/*
 * Works out the orb's harmonic reference and geometry and paints the orb in layers. `orbHarmony`
 * picks the note at the top of the label ring and the emphasised pitch classes, `ringAngle` places
 * notes on the ring and `orbitPoint` places satellites on tilted orbits. `Content::paintOrb`
 * paints the outer glow, labels and note dots, then the back halves of orbits and satellites, the
 * inner glow, the prerendered sphere, the core and its note, and last the front halves, so the
 * sphere hides whatever lies behind it. `paintOrb` sets `dimFactor`, which `paintOrbit` and
 * `paintSatellite` read, so they must run inside it.
 */
#include "panel/HarmonyOrb.h"

#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"
#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "panel/Content.h"
#include "panel/Layout.h"
#include "panel/PanelValues.h"

#include <cmath>

namespace lui
{
OrbHarmony orbHarmony (lira::HarmonyMode mode, int root, int scale, int chordRoot, int chordType) noexcept
{
    using lira::HarmonyMode;
    // Chord mode measures from the chord's root, every other mode from the key's root; `inSet`
    // starts all false, which is what modes not handled below keep.
    OrbHarmony h { mode == HarmonyMode::chord ? chordRoot : root, {} };
    if (mode == HarmonyMode::chord)
    {
        const auto& chord = lira::harmony::chordAt (chordType);
        for (int t = 0; t < chord.toneCount; ++t)
            h.inSet[(size_t) (chord.tones[(size_t) t] % 12)] = true;
    }
    else if (mode == HarmonyMode::scale)
    {
        for (int pc : lira::harmony::scaleAt (scale).pitchClasses)
            h.inSet[(size_t) pc] = true;
    }
    else if (mode == HarmonyMode::midi)
    {
        h.inSet.fill (true);
    }
    return h;
}

float ringAngle (float note, int base) noexcept
{
    // The +120 keeps the fmod argument positive for notes down to ten octaves below the base.
    // Example: note 62, base 60 gives p 2 and 2 * 30 - 90 = -30 degrees; note 57.5 gives p 9.5 and
    // 195 degrees.
    const float p = std::fmod (note - (float) base + 120.0f, 12.0f);
    return juce::degreesToRadians (p * 30.0f - 90.0f);
}

OrbitPoint orbitPoint (int voice, float theta) noexcept
{
    const auto& o = layout::orbits[(size_t) voice];
    // The orbit circle is tilted about the horizontal axis: its y shrinks by cos(tilt) and the
    // part taken away becomes the depth; the result is then turned by `turn` in the screen plane
    // about the orb's centre.
    const float x = o.radius * std::cos (theta);
    const float y = o.radius * std::sin (theta) * std::cos (o.tilt);
    const float depth = o.radius * std::sin (theta) * std::sin (o.tilt);
    const float cb = std::cos (o.turn);
    const float sb = std::sin (o.turn);
    return { { layout::orbCentre.x + x * cb - y * sb, layout::orbCentre.y + x * sb + y * cb }, depth };
}

float orbitSpeed (int voice, bool on) noexcept
{
    // Voices 0 to 3 turn at 0.32, 0.39, 0.46 and 0.53 when on and all at 0.06 when off.
    const float speed = on ? 0.32f + 0.07f * (float) voice : 0.06f;
    return voice % 2 == 1 ? -speed : speed;
}

namespace
{
    /** A radial fill of an ellipse: `inner` at the centre fading to `outer` at `radius`. */
    void radialFill (juce::Graphics& g, juce::Point<float> centre, juce::Colour inner, juce::Point<float> rim,
                     juce::Colour outer, juce::Rectangle<float> ellipse)
    {
        // Radial: the gradient's radius is the distance from `centre` to `rim`, and the fill is
        // clipped to `ellipse`.
        g.setGradientFill (juce::ColourGradient (inner, centre, outer, rim, true));
        g.fillEllipse (ellipse);
    }

    juce::Rectangle<float> around (juce::Point<float> c, float r) { return { c.x - r, c.y - r, 2.0f * r, 2.0f * r }; }
} // namespace

void paintOrbSphere (juce::Graphics& g)
{
    const auto c = layout::orbCentre;
    const juce::Rectangle<float> sphere { 325.0f, 415.0f, 230.0f, 230.0f };
    // The gradient's centre sits up and left of the sphere's centre (440, 530), shading it as if
    // lit from there.
    radialFill (g, { 400.0f, 485.0f }, juce::Colour (0x8c1d4a5cu), { 555.0f, 645.0f }, juce::Colour (0xd904090du), sphere);
    g.setColour (juce::Colour (0x2e9fd8ffu));
    g.drawEllipse (sphere, 1.2f);

    juce::Path highlight;
    // A short arc just inside the sphere's 115-unit radius, on its upper left, reads as a
    // reflection.
    highlight.addCentredArc (c.x, c.y, 107.0f, 107.0f, 0.0f, -1.45f, -0.35f, true);
    g.setColour (colourWhite.withAlpha ((juce::uint8) 0x29));
    g.strokePath (highlight, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void Content::paintOrb (juce::Graphics& g)
{
    using namespace lira::ids;
    const PanelValues values (processor.parameters);
    const auto& feed = processor.feed;
    const auto c = layout::orbCentre;

    // Set before anything is painted, since the glows here and `paintOrbit` and `paintSatellite`
    // below all scale by it.
    dimFactor = orbDimFactor (values.isOn (bypass));
    const auto mode = values.harmonyMode();
    const auto harmony = orbHarmony (mode, values.index (root), values.index (lira::ids::scale), values.index (chRoot),
                                     values.index (chType));
    const float inputNote = feed.inputNote.load();

    outerGlow.draw (g, outerGlowAlpha (inputGlow, dimFactor), paintDeviceClip);

    for (int k = 0; k < 12; ++k)
    {
        const bool inSet = mode == lira::HarmonyMode::midi || harmony.inSet[(size_t) k];
        const auto p = layout::orbPoint (layout::orbLabelRadius, juce::degreesToRadians ((float) k * 30.0f - 90.0f));
        // The base label at the top keeps its own opaque colour whatever the set; the others are
        // bright only when in the set.
        const auto colour = k == 0 ? juce::Colour (0xffbfe9ffu) : juce::Colour (0xffcdd0d6u).withAlpha ((juce::uint8) (inSet ? 0xb0 : 0x2e));
        // The double modulo keeps the name index in 0..11 even for a negative base.
        drawFixedText (g, *assets, lira::harmony::noteNames[(size_t) (((harmony.base + k) % 12 + 12) % 12)], orbLabelText (p, inSet),
                       colour, juce::Justification::centred);
    }

    // Bypass gives a dim factor of 0.35, so the note dots show only while not bypassed and a note
    // is sung.
    if (inputNote > 0.0f && dimFactor > 0.5f)
    {
        for (int i = 0; i < lira::numVoices; ++i)
        {
            const float note = feed.voiceNote[(size_t) i].load();
            if (note <= 0.0f || ! values.voiceOn (i, on))
                continue;
            const auto p = layout::orbPoint (layout::orbRingRadius, ringAngle (note, harmony.base));
            const auto colour = voiceColours[(size_t) i];
            g.setColour (colour.withAlpha ((juce::uint8) 0x59));
            g.fillEllipse (around (p, 6.65f));
            g.setColour (colour);
            g.fillEllipse (around (p, 3.5f));
        }
        // The sung note's dot comes after the voices' dots, larger, so it stays on top where they
        // meet.
        const auto p = layout::orbPoint (layout::orbRingRadius, ringAngle (inputNote, harmony.base));
        g.setColour (colourIce.withAlpha ((juce::uint8) 0x59));
        g.fillEllipse (around (p, 8.55f));
        g.setColour (colourIce);
        g.fillEllipse (around (p, 4.5f));
    }

    for (int v = 0; v < lira::numVoices; ++v)
        paintOrbit (g, v, false);
    for (int v = 0; v < lira::numVoices; ++v)
        paintSatellite (g, v, false);

    innerGlow.draw (g, innerGlowAlpha (inputGlow, dimFactor), paintDeviceClip);

    // Drawn after the back halves of the orbits and satellites so the sphere covers them.
    sphereLayer.draw (g, paintDeviceClip);

    const float r = orbCoreRadius (inputGlow, dimFactor);
    const juce::Colour halo (0xff9fe4ffu);
    // The halo reaches 3.2 core radii; its centre alpha is 0.75 at full brightness and 0.675 *
    // 0.75, about 0.51, when dimmed.
    radialFill (g, c, halo.withAlpha ((dimFactor * 0.5f + 0.5f) * 0.75f), { c.x + 3.2f * r, c.y }, halo.withAlpha (0.0f),
                around (c, 3.2f * r));
    radialFill (g, { 434.0f, 522.0f }, colourWhite, { c.x + r, c.y + r }, juce::Colour (0xffbfeaffu), around (c, r));

    if (inputNote > 0.0f)
        drawFixedText (g, *assets, noteNameWithOctave ((int) std::round (inputNote)), coreNoteText, juce::Colour (0xff0a2836u),
                       juce::Justification::centred);

    // The front halves go last so they pass over the sphere and the core.
    for (int v = 0; v < lira::numVoices; ++v)
        paintOrbit (g, v, true);
    for (int v = 0; v < lira::numVoices; ++v)
        paintSatellite (g, v, true);
}

void Content::paintOrbit (juce::Graphics& g, int voice, bool front)
{
    const bool on = PanelValues (processor.parameters).voiceOn (voice, lira::ids::on);
    // The outline comes for this voice, half, on state and device scale; an empty one means
    // nothing of that half is drawn.
    const auto& outline = orbitOutlines.get (voice, front, on, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (outline.isEmpty())
        return;

    // Front halves are brighter than back halves, and a switched-off voice's orbit is faint on
    // both.
    const float f = on ? (front ? 0.75f : 0.25f) : (front ? 0.22f : 0.08f);
    g.setColour (voiceColours[(size_t) voice].withAlpha (f * dimFactor));
    g.fillPath (outline);
}

void Content::paintSatellite (juce::Graphics& g, int voice, bool front)
{
    const PanelValues values (processor.parameters);
    const auto& feed = processor.feed;
    const auto point = orbitPoint (voice, orbitPhase[(size_t) voice]);
    // Each satellite is painted in only one of the two passes, the one matching the side of the
    // orb it is on.
    if (point.inFront() != front)
        return;

    const auto p = point.position;
    const auto colour = voiceColours[(size_t) voice];
    // An off or muted voice shows only an outline ring, without glow or note.
    const bool active = values.voiceOn (voice, lira::ids::on) && ! values.voiceOn (voice, lira::ids::mute);
    if (! active)
    {
        g.setColour (colour.withAlpha (dimFactor * 0.4f));
        g.drawEllipse (around (p, 6.0f), 1.0f);
        return;
    }

    const float glow = voiceGlow[(size_t) voice];
    // The halo widens with the voice's glow, e.g. a glow of 0.5 gives a radius of 35.
    const float q = glow * 18.0f + 26.0f;
    radialFill (g, p, colour.withAlpha ((glow * 0.65f + 0.35f) * dimFactor * 0.55f), { p.x + q, p.y },
                colour.withAlpha (0.0f), around (p, q));

    // Depth scales the ball between 0.8 and 1 of 7 units as seen nearer; a depth of 0 gives 5.6, a
    // depth equal to the orbit radius gives 7.
    const float s = (0.2f * point.depth / layout::orbits[(size_t) voice].radius + 0.8f) * 7.0f;
    radialFill (g, { p.x - 0.3f * s, p.y - 0.3f * s }, colourWhite, { p.x + s, p.y + s }, colour, around (p, s));
    g.setColour (colour.withAlpha ((juce::uint8) 0x80));
    g.drawEllipse (around (p, s + 5.0f), 1.0f);

    const float note = feed.voiceNote[(size_t) voice].load();
    // The note name shows only while both the voice and the input have a note.
    if (note > 0.0f && feed.inputNote.load() > 0.0f)
        drawFixedText (g, *assets, noteNameWithOctave ((int) std::round (note)), satelliteNoteText (p),
                       colourIce.withAlpha (dimFactor * 0.9f), juce::Justification::centredLeft);
}
} // namespace lui
