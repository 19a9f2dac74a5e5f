/*
 * Renders the panel's static background once into an RGB image whose size is the layout's design
 * size times the artwork scale. paintBackground installs a scale transform so every painter and
 * art helper works in design units taken from the layout namespace. It then paints in a fixed
 * order: base gradients, header, orb, input and key boxes, one strip per voice, the output section
 * and the trace frame, each step drawing over the ones before it. Faces builds fonts from the
 * shared assets, and Sources supplies the knob and mode captions and the decibel-to-normalised
 * mapping that places the fader scale. Film grain is added to the finished pixels after the
 * Graphics context is gone.
 */
#include "ArtKit.h"

#include "look/Text.h"
#include "model/HarmonyTables.h"

#include <cmath>

namespace artwork
{
namespace
{
    namespace L = lui::layout;
    using art::Point;
    using art::Rect;

    // Angles below are in radians; spokes, ticks and arcs are all spaced as fractions of 2 * pi.
    constexpr float pi = juce::MathConstants<float>::pi;

    // Binds the shared typefaces so each painter can ask for a face at a height in design units;
    // each call passes the stored face and height to lui::makeFont.
    struct Faces
    {
        juce::Font mono (float h) const { return lui::makeFont (assets.mono, h); }
        juce::Font light (float h) const { return lui::makeFont (assets.light, h); }
        juce::Font medium (float h) const { return lui::makeFont (assets.medium, h); }
        // A reference member, so a Faces must not outlive the Assets it was built from;
        // paintBackground builds it from *sources.assets and drops it before returning.
        const lui::Assets& assets;
    };

    /** Strip plates: a little narrower than the strip pitch, centred on the strip's controls. */
    Rect stripPlate (int i) { return { L::stripX (i) + 2.5f, 122.0f, 172.0f, 710.0f }; }

    /** The trace's frame reaches to the right edge of the strip column above it, so the two line up. */
    Rect traceFrame() { return L::traceBox.withRight (stripPlate (lira::numVoices - 1).getRight()); }

    // Later fills here blend over earlier ones, so the order matters: flat gradient first, then
    // the two light pools, then the vignette that darkens everything.
    void paintBase (juce::Graphics& g)
    {
        // Fills the whole canvas top to bottom, from baseLift at y 0 to base at the design height.
        g.setGradientFill (juce::ColourGradient::vertical (art::tone::baseLift, 0.0f, art::tone::base, L::designHeight));
        g.fillAll();

        // Cool light pooled behind the orb and, fainter, behind the strips.
        juce::ColourGradient pool (juce::Colour (0xff0e1a23u).withAlpha (0.9f), L::orbCentre.x, L::orbCentre.y,
                                   juce::Colour (0xff0e1a23u).withAlpha (0.0f), L::orbCentre.x + 470.0f, L::orbCentre.y, true);
        // A radial ColourGradient fades over the distance from its first point to its second, so
        // this pool spans 470 units around the orb centre and the next one 520 units around (1210,
        // 470).
        g.setGradientFill (pool);
        g.fillRect (L::panel);
        juce::ColourGradient right (juce::Colour (0xff0c141au).withAlpha (0.7f), 1210.0f, 470.0f,
                                    juce::Colour (0xff0c141au).withAlpha (0.0f), 1210.0f + 520.0f, 470.0f, true);
        g.setGradientFill (right);
        g.fillRect (L::panel);

        // Vignette.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, 800.0f, 500.0f,
                                       juce::Colours::black.withAlpha (0.55f), 800.0f + 980.0f, 500.0f, true);
        // Drawn last, so it also dims the pools; it stays clear at (800, 500) and reaches 55%
        // black 980 units away.
        g.setGradientFill (vignette);
        g.fillRect (L::panel);
    }

    void paintHeader (juce::Graphics& g, const Faces& f)
    {
        // The header band is 114 units tall; everything below it starts under its bottom edge.
        const Rect band { 0.0f, 0.0f, L::designWidth, 114.0f };
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0f151au), 0.0f, juce::Colour (0xff0a0e12u), band.getBottom()));
        g.fillRect (band);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        // The band's edge is built from three layers: a 1-unit black line, a faint cyan hairline
        // 1.4 units below the band, and a 13-unit shadow fading to transparent.
        g.fillRect (Rect (0.0f, band.getBottom(), L::designWidth, 1.0f));
        art::fadingRule (g, 0.0f, L::designWidth, band.getBottom() + 1.4f, lui::colourCyan.withAlpha (0.10f));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.35f), band.getBottom() + 1.0f,
                                                           juce::Colours::transparentBlack, band.getBottom() + 14.0f));
        g.fillRect (Rect (0.0f, band.getBottom() + 1.0f, L::designWidth, 13.0f));

        // Product mark: the name, wide-set, with the subtitle under it; the maker's logo sits to its right.
        const Rect name { 53.0f, 36.0f, 190.0f, 50.0f };
        // The gradient set here colours the text drawn next, running from ice near the top of the
        // letters to a cyan-tinted ice near their base.
        g.setGradientFill (juce::ColourGradient::vertical (lui::colourIce, name.getY() + 8.0f,
                                                           lui::colourCyan.interpolatedWith (lui::colourIce, 0.3f), name.getBottom() - 6.0f));
        g.setFont (f.light (54.0f).withExtraKerningFactor (0.2f));
        g.drawText ("LIRA", name, juce::Justification::centredLeft, false);
        art::caption (g, "ARMONIZADOR VOCAL", { 56.0f, 86.0f, 190.0f, 11.0f }, f.mono (8.5f), art::tone::caption,
                      juce::Justification::centredLeft, 0.36f);
        // Transparent at both ends and 25% mist in the middle, so the 0.7-unit divider fades in
        // and out; it stands 11 units left of the logo area and reaches 16 units beyond it above
        // and below.
        juce::ColourGradient divider (lui::colourMist.withAlpha (0.0f), 0.0f, L::logoArea.getY() - 16.0f,
                                      lui::colourMist.withAlpha (0.0f), 0.0f, L::logoArea.getBottom() + 16.0f, false);
        divider.addColour (0.5, lui::colourMist.withAlpha (0.25f));
        g.setGradientFill (divider);
        g.fillRect (Rect (L::logoArea.getX() - 11.0f, L::logoArea.getY() - 16.0f, 0.7f, L::logoArea.getHeight() + 32.0f));

        // Preset display, with a hairline setting the arrows apart.
        art::framedWell (g, L::presetBox, 7.0f);
        // The split line sits 6 units left of the previous-preset arrow and is inset 10 units from
        // the box's top and bottom, using the same fade-in, fade-out gradient as the logo divider.
        const float arrowsLeft = L::previousPresetArrow.getX() - 6.0f;
        juce::ColourGradient split (lui::colourMist.withAlpha (0.0f), 0.0f, L::presetBox.getY() + 10.0f,
                                    lui::colourMist.withAlpha (0.0f), 0.0f, L::presetBox.getBottom() - 10.0f, false);
        split.addColour (0.5, lui::colourMist.withAlpha (0.22f));
        g.setGradientFill (split);
        g.fillRect (Rect (arrowsLeft, L::presetBox.getY() + 10.0f, 0.7f, L::presetBox.getHeight() - 20.0f));

        // Header buttons, captions under the first three; the menu button's dots are painted live.
        const std::array<std::pair<Rect, const char*>, 3> captioned { { { L::saveButton, "GUARDAR" },
                                                                         { L::compareButton, "A / B" },
                                                                         { L::bypassButton, "BYPASS" } } };
        // Each of these buttons uses its own rectangle as the lamp rectangle, and its caption sits
        // 5 units below the body.
        for (const auto& [button, text] : captioned)
        {
            art::buttonBody (g, button, button);
            art::caption (g, text, { button.getX(), button.getBottom() + 5.0f, button.getWidth(), 11.0f }, f.mono (8.0f),
                          art::tone::caption, juce::Justification::centred, 0.32f);
        }
        // The menu button's lamp rectangle is squeezed to zero height at y -100, above the top of
        // the canvas, because its dots are painted live.
        art::buttonBody (g, L::menuButton, L::menuButton.withHeight (0.0f).withY (-100.0f));

        // Small engraved symbols under the lamps of the save and bypass buttons.
        const auto ink = lui::colourMist.withAlpha (0.38f);
        {
            // The save symbol is an open tray 14 units wide from y + 1 to y + 6, with a stroke
            // from y - 7 ending in a chevron at y + 2.5; the centre is shifted 5 units down, under
            // the lamp.
            const auto c = L::saveButton.getCentre().translated (0.0f, 5.0f);
            juce::Path tray;
            tray.startNewSubPath (c.x - 7.0f, c.y + 1.0f);
            tray.lineTo (c.x - 7.0f, c.y + 6.0f);
            tray.lineTo (c.x + 7.0f, c.y + 6.0f);
            tray.lineTo (c.x + 7.0f, c.y + 1.0f);
            tray.startNewSubPath (c.x, c.y - 7.0f);
            tray.lineTo (c.x, c.y + 2.5f);
            tray.startNewSubPath (c.x - 3.5f, c.y - 1.0f);
            tray.lineTo (c.x, c.y + 2.5f);
            tray.lineTo (c.x + 3.5f, c.y - 1.0f);
            g.setColour (ink);
            g.strokePath (tray, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        {
            const auto c = L::bypassButton.getCentre().translated (0.0f, 5.0f);
            juce::Path power;
            // JUCE measures arc angles clockwise from twelve o'clock, so running from 0.6 to 2 *
            // pi - 0.6 leaves a 1.2-radian gap at the top, and the stem from y - 8.5 to y - 2
            // passes through that gap.
            power.addCentredArc (c.x, c.y, 6.5f, 6.5f, 0.0f, 0.6f, 2.0f * pi - 0.6f, true);
            power.startNewSubPath (c.x, c.y - 8.5f);
            power.lineTo (c.x, c.y - 2.0f);
            g.setColour (ink);
            g.strokePath (power, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    void paintInputAndKey (juce::Graphics& g)
    {
        art::framedWell (g, L::inputBox, 7.0f);
        art::framedWell (g, L::keyBox, 7.0f);
        // A faint floor line under the input level bars.
        g.setColour (lui::colourCyan.withAlpha (0.08f));
        const auto& well = L::inputInner;
        // The floor line is 0.6 thick and starts 0.3 below the inner well, so it lies just under
        // the level bars without overlapping them.
        g.fillRect (Rect (well.getX(), well.getBottom() + 0.3f, well.getWidth(), 0.6f));
    }

    /** Brightness of the chrome band at an angle: a broad key light from the upper left, a rim light lower right. */
    float chromeLight (float angle)
    {
        // Each lobe is a Gaussian bump of brightness centred on an angle, and width sets how
        // quickly it falls off.
        auto lobe = [] (float a, float centre, float width)
        {
            // std::remainder wraps the difference into [-pi, pi], so a lobe stays continuous
            // across the wrap: angle 3.5 against centre -2.3 gives 5.8 - 2 * pi, about -0.48.
            const float d = std::remainder (a - centre, 2.0f * pi);
            return std::exp (-(d * d) / (2.0f * width * width));
        };
        // The sum is a 0.16 floor, a 0.62 key lobe, a 0.28 rim lobe, a 0.12 narrow highlight and a
        // six-fold cosine ripple of 0.05. At -2.3 it is about 0.16 + 0.62 + 0.05 * cos(-13.8),
        // roughly 0.80.
        return 0.16f + 0.62f * lobe (angle, -2.3f, 0.55f) + 0.28f * lobe (angle, 0.75f, 0.35f)
             + 0.12f * lobe (angle, -0.6f, 0.25f) + 0.05f * std::cos (6.0f * angle);
    }

    void paintOrb (juce::Graphics& g, const Faces& f)
    {
        const auto c = L::orbCentre;
        const float ring = L::orbRingRadius;

        // The dish inside the ring.
        juce::ColourGradient dish (juce::Colour (0xff0c161du), c.x, c.y - 40.0f, juce::Colour (0xff05080bu), c.x, c.y + ring, true);
        g.setGradientFill (dish);
        // The dish stops 3 units inside the ring radius, so the chrome band covers its edge.
        g.fillEllipse (c.x - ring + 3.0f, c.y - ring + 3.0f, (ring - 3.0f) * 2.0f, (ring - 3.0f) * 2.0f);

        // Faint guides: spokes at the twelve pitch positions and rings at the orbits' radii.
        for (int k = 0; k < 12; ++k)
        {
            // The first spoke sits at -pi / 2 and each one after it steps 30 degrees; the k == 0
            // spoke is drawn twice as bright as the other eleven.
            const float a = (float) k * pi / 6.0f - pi / 2.0f;
            g.setColour (lui::colourMist.withAlpha (k == 0 ? 0.07f : 0.035f));
            g.drawLine ({ L::orbPoint (128.0f, a), L::orbPoint (ring - 24.0f, a) }, 0.6f);
        }
        for (float r : { 140.0f, 175.0f, 210.0f, 245.0f })
        {
            g.setColour (lui::colourMist.withAlpha (0.025f));
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.6f);
        }

        // Chromed ring: a dark bed, then the polished band, then fine edges.
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        // The dark bed is 10.5 wide and lies under the 5.2-wide polished band, showing as a shadow
        // on both sides of it.
        g.drawEllipse (c.x - ring, c.y - ring, ring * 2.0f, ring * 2.0f, 10.5f);
        // 720 arcs of half a degree each. Every a1 adds 0.002 radians, so each arc overlaps the
        // next and no seams open between neighbouring strokes.
        constexpr int segments = 720;
        for (int s = 0; s < segments; ++s)
        {
            const float a0 = 2.0f * pi * (float) s / segments;
            const float a1 = 2.0f * pi * (float) (s + 1) / segments + 0.002f;
            // a0 is a JUCE arc angle measured from twelve o'clock, and subtracting pi / 2 moves it
            // to the angle chromeLight expects. The result is clamped to 0..1 before it is used as
            // a blend factor.
            const float light = juce::jlimit (0.0f, 1.0f, chromeLight (a0 - pi / 2.0f));
            // Light 0 gives the dark grey, light 1 the pale chrome, and values between blend the
            // two linearly.
            const auto colour = juce::Colour (0xff1b2329u).interpolatedWith (juce::Colour (0xffd4e2eau), light);
            juce::Path band;
            band.addCentredArc (c.x, c.y, ring, ring, 0.0f, a0, a1, true);
            g.setColour (colour);
            g.strokePath (band, juce::PathStrokeType (5.2f));
        }
        // The polished band is 5.2 wide, so its edges lie at plus and minus 2.6; these black
        // hairlines at plus and minus 2.7 trace just outside them.
        for (auto [r, alpha, width] : { std::tuple { ring - 2.7f, 0.75f, 0.6f }, std::tuple { ring + 2.7f, 0.75f, 0.6f } })
        {
            g.setColour (juce::Colours::black.withAlpha (alpha));
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, width);
        }
        {
            // A linear white highlight that runs from the top-left corner of the ring's bounding
            // box and fades out just past the centre, drawn as a 0.5 hairline 1.4 units outside
            // the ring.
            juce::ColourGradient glint (juce::Colours::white.withAlpha (0.35f), c.x - ring, c.y - ring,
                                        juce::Colours::white.withAlpha (0.0f), c.x + ring * 0.2f, c.y + ring * 0.2f, false);
            g.setGradientFill (glint);
            g.drawEllipse (c.x - ring - 1.4f, c.y - ring - 1.4f, (ring + 1.4f) * 2.0f, (ring + 1.4f) * 2.0f, 0.5f);
        }

        // Tick marks inside the ring: every semitone a major tick, four minor ticks between.
        for (int t = 0; t < 60; ++t)
        {
            // Sixty ticks at 6-degree spacing; every fifth one is major, so the twelve major ticks
            // line up with the spokes, and t == 0 at the top is the brightest.
            const float a = (float) t * 2.0f * pi / 60.0f - pi / 2.0f;
            const bool major = t % 5 == 0;
            const float inner = ring - (major ? 17.0f : 11.5f);
            g.setColour (lui::colourIce.withAlpha (major ? (t == 0 ? 0.55f : 0.32f) : 0.13f));
            g.drawLine ({ L::orbPoint (inner, a), L::orbPoint (ring - 6.5f, a) }, major ? 1.1f : 0.7f);
        }

        // The caption, engraved under the core.
        art::caption (g, juce::String::fromUTF8 ("NÚCLEO"), { c.x - 60.0f, c.y + L::orbSphereRadius + 14.0f, 120.0f, 12.0f },
                      f.mono (8.5f), lui::colourCyan.withAlpha ((juce::uint8) 0x70), juce::Justification::centred, 0.5f);
    }

    void paintStrip (juce::Graphics& g, const Faces& f, const Sources& sources, int i)
    {
        const float x0 = L::stripX (i);
        // i indexes voiceColours and the numerals table below, so it must stay within both.
        const auto colour = lui::voiceColours[(size_t) i];
        art::plate (g, stripPlate (i), 8.0f);

        // Heading: the voice's colour chip and its Roman numeral.
        static const std::array<const char*, 4> numerals { "I", "II", "III", "IV" };
        const Rect chip { x0 + 13.0f, 137.5f, 7.0f, 7.0f };
        // A radial glow that fades out 11 units from the chip centre, filled into the chip grown
        // by 7 units on each side (21 x 21), under the chip itself.
        juce::ColourGradient halo (colour.withAlpha (0.35f), chip.getCentreX(), chip.getCentreY(),
                                   colour.withAlpha (0.0f), chip.getCentreX() + 11.0f, chip.getCentreY(), true);
        g.setGradientFill (halo);
        g.fillEllipse (chip.expanded (7.0f));
        g.setColour (colour);
        g.fillRoundedRectangle (chip, 1.5f);
        art::caption (g, juce::String ("VOZ ") + numerals[(size_t) i], { x0 + 27.0f, 132.0f, 100.0f, 18.0f }, f.medium (13.0f),
                      lui::colourIce.withAlpha (0.9f), juce::Justification::centredLeft, 0.1f);
        // Prefixing "0" gives "01" for the first strip; it is a plain string prefix, so a tenth
        // strip would read "010".
        art::caption (g, "0" + juce::String (i + 1), { x0 + 120.0f, 134.0f, 48.0f, 14.0f }, f.mono (8.0f),
                      art::tone::captionDim, juce::Justification::centredRight, 0.2f);

        // The strip's display box reuses the framed-well look with a smaller 6-unit corner than
        // the header boxes.
        art::framedWell (g, L::stripDisplay (i), 6.0f);

        // Interval selector: a rail, nine marker slots and their labels.
        art::fadingRule (g, x0 + 10.0f, x0 + 168.0f, L::stepRowY, lui::colourMist.withAlpha (0.10f));
        // Each marker gets a slightly larger near-black backing and then its face; the fifth slot
        // (j == 4), the middle of the nine, is drawn lighter than the rest.
        for (int j = 0; j < L::numSteps; ++j)
        {
            const auto slot = L::stepMarker (i, j);
            g.setColour (juce::Colour (0xff05080au));
            g.fillRoundedRectangle (slot.expanded (0.6f), 1.2f);
            g.setColour (j == 4 ? juce::Colour (0xff2a3640u) : art::tone::track);
            g.fillRoundedRectangle (slot, 1.0f);
            art::caption (g, lira::harmony::intervalLabel (j), L::stepLabel (i, j), f.mono (8.5f),
                          lui::colourMist.withAlpha (0.5f), juce::Justification::centred, 0.0f);
        }

        // Knobs with their captions in the gap at the bottom of each track.
        for (int k = 0; k < L::numVoiceKnobs; ++k)
        {
            const auto c = L::voiceKnobCentre (i, k);
            // Only the first two knobs (k <= 1) are drawn bipolar, with a centre mark at the top.
            art::knob (g, c, L::voiceKnobRadius, k <= 1);
            art::caption (g, sources.voiceKnobCaptions[k], { c.x - 34.0f, c.y + 29.0f, 68.0f, 10.0f }, f.mono (8.0f),
                          art::tone::caption, juce::Justification::centred, 0.2f);
        }

        // Level fader: the slot and its scale in decibels.
        const float fx = L::faderX (i);
        // The slot reaches 6 units past both the top of fader travel and the bottom of the fill,
        // so the cap never sits on its ends.
        const Rect slot { fx - 2.6f, L::faderTopY - 6.0f, 5.2f, L::faderFillBottomY - L::faderTopY + 12.0f };
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.fillRoundedRectangle (slot.expanded (1.4f), 3.6f);
        g.setGradientFill (juce::ColourGradient::horizontal (art::tone::groove, slot.getX(), juce::Colour (0xff0c1115u), slot.getRight()));
        g.fillRoundedRectangle (slot, 2.6f);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawRoundedRectangle (slot.expanded (1.6f), 3.8f, 0.5f);

        // Each mark's height comes from passing its decibel value through levelToNormalised and
        // then faderYFor, so the scale follows the parameter's own mapping rather than even
        // spacing.
        struct Mark { float decibels; const char* text; bool major; };
        static const std::array<Mark, 9> marks { { { 6.0f, "+6", true }, { 0.0f, "0", true }, { -6.0f, "6", false },
                                                   { -12.0f, "12", true }, { -18.0f, "18", false }, { -24.0f, "24", true },
                                                   { -30.0f, "", false }, { -36.0f, "36", false }, { -48.0f, "\xe2\x88\x9e", true } } };
        for (const auto& m : marks)
        {
            // levelToNormalised is called without a check, so Sources must provide it before
            // painting.
            const float y = L::faderYFor (sources.levelToNormalised (m.decibels));
            const float len = m.major ? 7.0f : 4.5f;
            // 0 dB gets the brightest tick, then major marks, then minor ones.
            const auto tickColour = lui::colourMist.withAlpha (m.decibels == 0.0f ? 0.75f : (m.major ? 0.42f : 0.25f));
            g.setColour (tickColour);
            g.fillRect (Rect (fx - 10.0f - len, y - 0.4f, len, 0.8f));
            g.fillRect (Rect (fx + 10.0f, y - 0.4f, len, 0.8f));
            // Marks with empty text, such as -30, get ticks on both sides but no label. The text
            // goes through fromUTF8 because the last entry is written as raw UTF-8 bytes.
            if (*m.text != 0)
                art::caption (g, juce::String::fromUTF8 (m.text), { fx + 19.0f, y - 5.0f, 26.0f, 10.0f }, f.mono (7.0f),
                              lui::colourMist.withAlpha (m.decibels == 0.0f ? 0.7f : 0.42f), juce::Justification::centredLeft, 0.05f);
        }
        art::caption (g, "dB", { fx + 19.0f, L::faderTopY - 22.0f, 26.0f, 10.0f }, f.mono (7.0f),
                      lui::colourMist.withAlpha (0.3f), juce::Justification::centredLeft, 0.1f);

        // Solo, mute and on: lamp slot on top, caption under it.
        const std::array<std::pair<Rect, const char*>, 3> buttons { { { L::soloButton (i), "S" }, { L::muteButton (i), "M" },
                                                                       { L::onButton (i), "ON" } } };
        for (const auto& [body, text] : buttons)
        {
            // The lamp rectangle is the body lifted by stripDashLift, and the caption sits 9.5
            // units below the body's top.
            art::buttonBody (g, body, body.translated (0.0f, -L::stripDashLift));
            art::caption (g, text, { body.getX(), body.getY() + 9.5f, body.getWidth(), 13.0f }, f.mono (8.5f),
                          lui::colourIce.withAlpha (0.62f), juce::Justification::centred, 0.2f);
        }
    }

    void paintOutput (juce::Graphics& g, const Faces& f, const Sources& sources)
    {
        // A faded rule across the lower left, at y 843, sets the output section apart from the
        // strips above it.
        art::fadingRule (g, 40.0f, 845.0f, 843.0f, lui::colourMist.withAlpha (0.16f));

        // The section's caption on the knobs' centre line, underlined.
        const float row = L::outputKnobCentre (0).y;
        // The caption is centred vertically on the knobs' row, and the short underline is drawn 9
        // units below that line.
        art::caption (g, "SALIDA", { 58.0f, row - 7.0f, 80.0f, 14.0f }, f.mono (9.0f), lui::colourCyan.withAlpha ((juce::uint8) 0x8c),
                      juce::Justification::centredLeft, 0.4f);
        g.setColour (lui::colourCyan.withAlpha (0.25f));
        g.fillRect (Rect (59.0f, row + 9.0f, 22.0f, 0.8f));

        for (int k = 0; k < L::numOutputKnobs; ++k)
        {
            const auto c = L::outputKnobCentre (k);
            art::knob (g, c, L::outputKnobRadius, false);
            art::caption (g, sources.outputKnobCaptions[k], { c.x - 45.0f, c.y + 39.0f, 90.0f, 11.0f }, f.mono (8.0f),
                          art::tone::caption, juce::Justification::centred, 0.25f);
        }

        // Output-mode switch: its body, the captions of its two positions and the lamp sockets beside them.
        const auto sw = L::outModeSwitch;
        // Like the strip buttons, the switch's lamp rectangle is its body lifted, here by
        // outModeDashLift.
        art::buttonBody (g, sw, sw.translated (0.0f, -L::outModeDashLift));
        {
            // The engraved symbol is an up chevron over a down chevron, centred 4.5 units below
            // the switch centre.
            const auto c = sw.getCentre().translated (0.0f, 4.5f);
            juce::Path arrows;
            arrows.startNewSubPath (c.x - 4.0f, c.y - 1.5f);
            arrows.lineTo (c.x, c.y - 5.0f);
            arrows.lineTo (c.x + 4.0f, c.y - 1.5f);
            arrows.startNewSubPath (c.x - 4.0f, c.y + 2.0f);
            arrows.lineTo (c.x, c.y + 5.5f);
            arrows.lineTo (c.x + 4.0f, c.y + 2.0f);
            g.setColour (lui::colourMist.withAlpha (0.38f));
            g.strokePath (arrows, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        // One row per mode: the caption fills the space between the two lamp columns, inset 8
        // units from each, and a socket is drawn at every x in outModeLampX on that row.
        for (int m = 0; m < 2; ++m)
        {
            const float y = L::outModeLampY[m];
            art::caption (g, sources.outputModeCaptions[m], { L::outModeLampX[0] + 8.0f, y - 6.0f, L::outModeLampX[1] - L::outModeLampX[0] - 16.0f, 12.0f },
                          f.mono (8.0f), art::tone::caption, juce::Justification::centred, 0.18f);
            for (float x : L::outModeLampX)
                art::lampSocket (g, { x, y }, 4.2f);
        }

        // Output meters: a well and the unlit segments of both columns.
        const Rect meterWell { L::outputMeterX (0) - 10.0f, 851.0f, L::outputMeterX (1) - L::outputMeterX (0) + 20.0f, 127.0f };
        art::well (g, meterWell, 4.0f);
        // All segments are painted in the same dark, unlit colour here.
        for (int column = 0; column < 2; ++column)
            for (int s = 0; s < L::outputMeterSegments; ++s)
            {
                g.setColour (juce::Colour (0xff10171cu));
                g.fillRoundedRectangle (L::outputMeterSegment (column, s), 0.8f);
            }
        art::caption (g, "L", { L::outputMeterX (0) - 6.0f, 979.0f, 12.0f, 9.0f }, f.mono (7.0f), art::tone::captionDim,
                      juce::Justification::centred, 0.0f);
        art::caption (g, "R", { L::outputMeterX (1) - 6.0f, 979.0f, 12.0f, 9.0f }, f.mono (7.0f), art::tone::captionDim,
                      juce::Justification::centred, 0.0f);
    }

    void paintTrace (juce::Graphics& g)
    {
        art::framedWell (g, traceFrame(), 7.0f);
        // One faint line per second across the six-second plot.
        const auto& plot = L::tracePlot;
        // s from 1 to 5 draws only the five inner lines that split the plot into six equal parts;
        // s = 3 falls on its midpoint.
        for (int s = 1; s < 6; ++s)
        {
            const float x = plot.getX() + plot.getWidth() * (float) s / 6.0f;
            g.setColour (lui::colourMist.withAlpha (0.045f));
            g.fillRect (Rect (x - 0.3f, plot.getY(), 0.6f, plot.getHeight()));
        }
    }
} // namespace

juce::Image paintBackground (const Sources& sources)
{
    const auto s = L::artworkScale;
    // The last argument clears the new image before drawing; its size is rounded from the design
    // size times the artwork scale.
    juce::Image image (juce::Image::RGB, juce::roundToInt (L::designWidth * s), juce::roundToInt (L::designHeight * s), true);
    {
        // The Graphics lives only in this block, so all drawing is complete before addGrain
        // changes the pixels directly.
        juce::Graphics g (image);
        // Every coordinate after this is in design units, scaled into image pixels.
        g.addTransform (juce::AffineTransform::scale (s));
        const Faces f { *sources.assets };
        paintBase (g);
        paintHeader (g, f);
        paintOrb (g, f);
        paintInputAndKey (g);
        for (int i = 0; i < lira::numVoices; ++i)
            paintStrip (g, f, sources, i);
        paintOutput (g, f, sources);
        paintTrace (g);
    }
    // Grain is applied last, on top of everything painted, with a fixed amount and seed.
    art::addGrain (image, 1.6f, 0x4c495241u);
    return image;
}
} // namespace artwork
