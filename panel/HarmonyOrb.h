#pragma once

#include "panel/PanelTexts.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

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
OrbHarmony orbHarmony (int mode, int root, int scale, int chordRoot, int chordType) noexcept;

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

/** Per-tick orbit speed of a voice in radians per second, signed: odd voices turn the other way. */
float orbitSpeed (int voice, bool on) noexcept;
} // namespace lui
