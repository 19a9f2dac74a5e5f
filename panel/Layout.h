#pragma once

#include "model/VoiceCount.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

/** Where everything sits on the panel, in design units (origin top left, x right, y down).
    The painters and the background picture both read these, so moving a constant moves both. */
namespace lui::layout
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

inline constexpr float designWidth = 1600.0f;
inline constexpr float designHeight = 1000.0f;

/** The background picture is authored at the largest window scale. */
inline constexpr float artworkScale = 1.5f;

inline const Rect panel { 0.0f, 0.0f, designWidth, designHeight };

// Header
inline const Rect presetBox { 560.0f, 25.0f, 590.0f, 75.0f };
inline const Rect saveButton { 1192.5f, 40.0f, 85.0f, 40.0f };
inline const Rect compareButton { 1302.5f, 40.0f, 85.0f, 40.0f };
inline const Rect bypassButton { 1412.5f, 40.0f, 85.0f, 40.0f };
inline const Rect menuButton { 1517.5f, 40.0f, 45.0f, 40.0f };
inline const Rect logoArea { 257.0f, 58.0f, 80.0f, 32.0f };
/** The preset name (where the preset menu opens) and the two arrows near the preset box's right end. */
inline const Rect presetNameArea { presetBox.getX() + 10.0f, presetBox.getY() + 20.0f, 420.0f, 40.0f };
inline const Rect previousPresetArrow { presetBox.getRight() - 84.0f, presetBox.getY() + 22.0f, 30.0f, 36.0f };
inline const Rect nextPresetArrow { presetBox.getRight() - 46.0f, presetBox.getY() + 22.0f, 30.0f, 36.0f };

// Sections
inline const Rect inputBox { 55.0f, 145.0f, 260.0f, 95.0f };
inline const Rect keyBox { 565.0f, 145.0f, 250.0f, 95.0f };
inline const Rect traceBox { 860.0f, 865.0f, 700.0f, 110.0f };
inline constexpr Point orbCentre { 440.0f, 530.0f };

/** Inside of the input meter's well, and the live trace's well with the plot under its caption. */
inline const Rect inputInner { 64.0f, 151.0f, 242.0f, 83.0f };
inline const Rect traceInner { 869.0f, 871.0f, 682.0f, 98.0f };
inline const Rect tracePlot { 869.0f, 885.0f, 682.0f, 82.0f };

/** The key panel's key or chord name (where the key menu opens) and the detector's readout at its top right. */
inline const Rect keyNameArea { keyBox.getX() + 9.0f, keyBox.getY() + 18.0f, 230.0f, 34.0f };
inline const Rect detectorReadoutArea { keyBox.getRight() - 96.0f, keyBox.getY() + 5.0f, 88.0f, 14.0f };
/** A press this close around the readout still starts the detector. */
inline constexpr float detectorReach = 4.0f;
/** In chord mode, between the chord's name and the tabs: the lamp that switches following the chord source on
    and off, right-aligned with the last tab, and what following says of the source at the left. */
inline const Rect followLamp { keyBox.getRight() - 89.0f, keyBox.getY() + 54.0f, 80.0f, 12.0f };
inline const Rect followStatusArea { keyBox.getX() + 9.0f, keyBox.getY() + 54.0f, 140.0f, 12.0f };

/** Mode tabs t = 0..2 of the key panel. */
inline Rect modeTab (int t) { return { 574.0f + 79.0f * (float) t, 213.0f, 74.0f, 20.0f }; }

// Voice strips, i = 0..3 (lira::numVoices)
inline constexpr float stripPitch = 177.5f;
inline constexpr float stripX (int i) { return 860.0f + stripPitch * (float) i; }
inline Rect stripDisplay (int i) { return { stripX (i) + 10.0f, 165.0f, 160.0f, 100.0f }; }
/** The voice's level bar at its full height, inside the display well; it grows up from the bottom. */
inline Rect stripLevelBar (int i) { return { stripX (i) + 159.0f, 215.0f, 3.0f, 40.0f }; }

inline constexpr int numSteps = 9;
inline constexpr float stepRowY = 290.0f;
inline constexpr Point stepDot (int i, int j) { return { stripX (i) + 19.0f + 17.0f * (float) j, stepRowY }; }
/** The small label under interval position j. */
inline Rect stepLabel (int i, int j) { return { stepDot (i, j).x - 9.0f, 295.0f, 18.0f, 12.0f }; }
/** The slot under interval position j where the chosen interval's marker lights. */
inline Rect stepMarker (int i, int j) { return { stepDot (i, j).x - 3.5f, 288.0f, 7.0f, 4.0f }; }
/** A press picks interval position j within this distance of its dot across, and between these heights. */
inline constexpr float stepReach = 8.5f;
inline constexpr float stepPressTopY = 281.0f, stepPressBottomY = 308.0f;

/** A knob's value arc, and the track under it, run 8 units outside its body; the widest stroke reaches 2.2 further. */
inline constexpr float knobArcRadius (float knobRadius) { return knobRadius + 8.0f; }
inline constexpr float knobReach (float knobRadius) { return knobArcRadius (knobRadius) + 2.2f; }

inline constexpr int numVoiceKnobs = 4;
inline constexpr float voiceKnobRadius = 27.5f;
inline constexpr Point voiceKnobCentre (int i, int k) { return { stripX (i) + 45.0f, 360.0f + 90.0f * (float) k }; }
/** A press turns a voice knob within its arc. */
inline constexpr float voiceKnobPressRadius = knobArcRadius (voiceKnobRadius);

inline constexpr float faderX (int i) { return stripX (i) + 125.0f; }
inline constexpr float faderTopY = 350.0f;     // value 1
inline constexpr float faderBottomY = 750.0f;  // value 0
inline constexpr float faderFillBottomY = 755.0f;
inline constexpr float faderYFor (float normalised) { return faderBottomY - (faderBottomY - faderTopY) * normalised; }
/** The fader's cap picture, centred on the fader at height y. */
inline Rect faderCap (int i, float y) { return { stripX (i) + 75.0f, y - 40.0f, 100.0f, 80.0f }; }
/** A press takes the fader within this distance of its line across, and between these heights. */
inline constexpr float faderReach = 26.0f;
inline constexpr float faderPressTopY = 325.0f, faderPressBottomY = 775.0f;

inline Rect soloButton (int i) { return { stripX (i) + 12.5f, 787.5f, 35.0f, 25.0f }; }
inline Rect muteButton (int i) { return { stripX (i) + 57.5f, 787.5f, 35.0f, 25.0f }; }
inline Rect onButton (int i) { return { stripX (i) + 102.5f, 787.5f, 45.0f, 25.0f }; }
/** The strip buttons' lamps are drawn from a rectangle 5 units above the button body. */
inline constexpr float stripDashLift = 5.0f;

// Output section
inline constexpr int numOutputKnobs = 4;
inline constexpr float outputKnobRadius = 40.0f;
/** Low enough that the knobs' arcs stay clear of the orb's bottom label. */
inline constexpr Point outputKnobCentre (int k) { return { 190.0f + 130.0f * (float) k, 913.0f }; }
inline constexpr float outputKnobPressRadius = 50.0f;
inline constexpr float outModeSwitchReach = 4.0f;
inline const Rect outModeSwitch { 675.0f, 900.0f, 90.0f, 30.0f };
/** The switch's lamp is drawn from its rectangle moved up by 6. */
inline constexpr float outModeDashLift = 6.0f;
inline constexpr float outModeLampX[2] { 664.0f, 776.0f };
inline constexpr float outModeLampY[2] { 876.0f, 952.0f };   // "VOZ + LIRAS", "SOLO LIRAS"
inline constexpr float outputMeterX (int column) { return 800.0f + 18.0f * (float) column; }
inline constexpr float outputMeterBaseY = 970.0f;
inline constexpr int outputMeterSegments = 16;
inline constexpr float outputMeterSegmentPitch = 7.25f;
inline Rect outputMeterSegment (int column, int s)
{
    return { outputMeterX (column) - 2.5f, outputMeterBaseY - outputMeterSegmentPitch * (float) s - 2.75f, 5.0f, 5.5f };
}

// Harmony orb
inline constexpr float orbRingRadius = 300.0f;      // where the voice dots and the sung-pitch marker ride
inline constexpr float orbLabelRadius = 320.0f;     // pitch-class labels, clear of the input and key boxes
inline constexpr float orbSphereRadius = 115.0f;

/** Each voice's orbit: a circle of `radius` tilted by `tilt` about the horizontal axis, then turned by `turn`
    in the screen plane (radians). */
struct Orbit
{
    float radius;
    float tilt;
    float turn;
};
inline constexpr std::array<Orbit, lira::numVoices> orbits { { { 170.0f, 0.9f, 0.2f },
                                                         { 210.0f, -0.7f, 0.9f },
                                                         { 140.0f, 1.25f, -0.6f },
                                                         { 245.0f, 0.35f, -0.9f } } };
inline Point orbPoint (float radius, float radians)
{
    return { orbCentre.x + radius * std::cos (radians), orbCentre.y + radius * std::sin (radians) };
}

/** The lamp of a button: a short dash half the button's width, 8.5 below its top, centred. */
inline Rect glowDash (Rect button) { return { button.getX() + button.getWidth() / 4.0f, button.getY() + 8.5f, button.getWidth() / 2.0f, 2.2f }; }
} // namespace lui::layout
