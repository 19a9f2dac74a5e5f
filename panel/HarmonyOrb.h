#pragma once

#include "model/HarmonyMode.h"
#include "panel/PanelTexts.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

namespace lui
{
/** The orb's outer and inner glows fade out at this distance from its centre. */
inline constexpr float orbGlowRadius = 270.0f;

/** A pitch-class label centred on its place on the label ring, large when its note is in the key or chord. */
inline FixedText orbLabelText (juce::Point<float> centre, bool emphasised)
{
    return { { centre.x - 20.0f, centre.y - 11.0f, 40.0f, 22.0f }, Face::medium, emphasised ? 16.0f : 11.0f };
}

/** The sung note on the core. */
inline const FixedText coreNoteText { { 400.0f, 518.0f, 80.0f, 24.0f }, Face::medium, 17.0f };

/** A voice's note beside its satellite. */
inline FixedText satelliteNoteText (juce::Point<float> satellite)
{
    return { { satellite.x + 12.0f, satellite.y - 22.0f, 50.0f, 16.0f }, Face::medium, 13.0f };
}

/** The orb's reference: the note at the top of the label ring and which pitch classes above it are emphasised. */
struct OrbHarmony
{
    int base;
    std::array<bool, 12> inSet;
};

/** Chord mode follows the chord, scale mode the key's scale; MIDI mode emphasises everything, other modes nothing. */
OrbHarmony orbHarmony (lira::HarmonyMode mode, int root, int scale, int chordRoot, int chordType) noexcept;

/** Angle on the label ring (radians, 0 to the right, clockwise on screen): the base straight up, semitones 30 degrees
    apart clockwise; a fractional note lands between labels. */
float ringAngle (float note, int base) noexcept;

/** A point of a voice's tilted orbit at angle theta, and its depth (towards the viewer when >= 0). */
struct OrbitPoint
{
    juce::Point<float> position;
    float depth;

    bool inFront() const noexcept { return depth >= 0.0f; }
};

OrbitPoint orbitPoint (int voice, float theta) noexcept;

/** The orb's brightness: dimmed while the plug-in is bypassed. */
inline float orbDimFactor (bool bypassed) noexcept { return bypassed ? 0.35f : 1.0f; }

/** Strength of the orb's outer and inner glows and radius of its bright core, from the smoothed input level. */
inline float outerGlowAlpha (float inputGlow, float dim) noexcept { return (inputGlow * 0.22f + 0.1f) * dim; }
inline float innerGlowAlpha (float inputGlow, float dim) noexcept { return dim * inputGlow * 0.25f + 0.3f; }
inline float orbCoreRadius (float inputGlow, float dim) noexcept
{
    // In steps of half a design unit, which the eye does not see on a soft-edged disc, so the halo's wide square is
    // repainted when the voice's level has moved, not on every frame of a held note.
    return std::round (dim * inputGlow * 24.0f) * 0.5f + 30.0f;
}

/** The orb's glass sphere with its rim and highlight, which never change (drawn through a PrerenderedLayer). */
void paintOrbSphere (juce::Graphics& g);
inline const juce::Rectangle<float> orbSphereBounds { 323.0f, 413.0f, 234.0f, 234.0f };

/** Per-tick orbit speed of a voice in radians per second, signed: odd voices turn the other way. */
float orbitSpeed (int voice, bool on) noexcept;
} // namespace lui
