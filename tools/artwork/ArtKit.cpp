/*
 * Drawing helpers for the artwork: raised plates, sunken wells, button bodies, knobs, lamp
 * sockets, fading rules, pixel grain and uppercased captions. softShadow is the shared piece that
 * plate, well, buttonBody and knob call. It fills the shape into a single-channel mask at three
 * times the design resolution, blurs it with three box passes each way, and draws it back as
 * translucent black. Each shape helper draws its shadow first and its body over it, so the shade
 * shows only around and below the body. framedWell combines plate and well.
 */
#include "ArtKit.h"

#include "look/Text.h"

#include <cmath>
#include <vector>

namespace art
{
// Passes straight through to lui::drawTrackedText with the same arguments.
void caption (juce::Graphics& g, const juce::String& text, Rect area, const juce::Font& font, juce::Colour colour,
              juce::Justification justification, float spacing)
{
    lui::drawTrackedText (g, text, area, font, colour, justification, spacing);
}

namespace
{
    /** One running-sum box blur along rows (step 1) or columns (step = line stride) of an 8-bit mask. */
    void boxBlurLine (juce::uint8* line, int count, int step, int radius, std::vector<int>& scratch)
    {
        // The line is copied first so the running sum reads the original values and not ones
        // already blurred in place.
        scratch.resize ((size_t) count);
        for (int i = 0; i < count; ++i)
            scratch[(size_t) i] = line[i * step];
        // With radius 2 the window is 5 samples, so each output is the average of five inputs.
        const int window = radius * 2 + 1;
        int sum = 0;
        // Indices outside the line are clamped, so the first and last samples repeat past the ends
        // and the borders are not darkened. This loop primes the sum for output 0.
        for (int i = -radius; i <= radius; ++i)
            sum += scratch[(size_t) juce::jlimit (0, count - 1, i)];
        for (int i = 0; i < count; ++i)
        {
            // The average is truncated by integer division. The window then slides one step: it
            // adds the sample entering at i + radius + 1 and drops the one leaving at i - radius.
            line[i * step] = (juce::uint8) (sum / window);
            sum += scratch[(size_t) juce::jlimit (0, count - 1, i + radius + 1)];
            sum -= scratch[(size_t) juce::jlimit (0, count - 1, i - radius)];
        }
    }

    /** Three box passes each way approximate a Gaussian of the given deviation in pixels. */
    void blurMask (juce::Image& mask, float sigma)
    {
        // A deviation of 6 mask pixels gives round(5.58) = 6. The radius is at least 1, so even a
        // tiny sigma still blurs.
        const int radius = juce::jmax (1, juce::roundToInt (sigma * 0.93f));
        juce::Image::BitmapData data (mask, juce::Image::BitmapData::readWrite);
        std::vector<int> scratch;
        for (int pass = 0; pass < 3; ++pass)
        {
            for (int y = 0; y < data.height; ++y)
                boxBlurLine (data.getLinePointer (y), data.width, data.pixelStride, radius, scratch);
            for (int x = 0; x < data.width; ++x)
                boxBlurLine (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, scratch);
        }
    }
} // namespace

void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, Point offset, float alpha)
{
    // Blurred at three pixels per design unit, finer than the picture itself, so the shade stays smooth.
    const float fine = 3.0f;
    // The shadow's area is padded by 2·radius + 2 on each side so the blur tail fits in the mask.
    // For example, radius 10 pads by 22 units.
    const auto bounds = shape.getBounds().translated (offset.x, offset.y).expanded (radius * 2.0f + 2.0f);
    // The mask is measured in fine pixels: a 100 × 50 area becomes 300 × 150. It is cleared to
    // zero, so only the filled shape carries any coverage.
    juce::Image mask (juce::Image::SingleChannel, juce::roundToInt (bounds.getWidth() * fine),
                      juce::roundToInt (bounds.getHeight() * fine), true);
    {
        juce::Graphics mg (mask);
        // Moves the shape by the offset, shifts it so the padded bounds start at the mask origin,
        // and scales it by fine.
        mg.addTransform (juce::AffineTransform::translation (offset.x - bounds.getX(), offset.y - bounds.getY())
                             .scaled (fine));
        mg.setColour (juce::Colours::white);
        mg.fillPath (shape);
    }
    // The blur deviation is in mask pixels. Radius 10 gives sigma 15, so each box pass has radius
    // round(13.95) = 14.
    blurMask (mask, radius * fine * 0.5f);

    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black.withAlpha (alpha));
    // Undoes the scale and moves the mask back to the bounds origin. The final true fills the
    // mask's alpha with the current brush, the translucent black.
    g.drawImageTransformed (mask, juce::AffineTransform::scale (1.0f / fine).translated (bounds.getX(), bounds.getY()), true);
}

void plate (juce::Graphics& g, Rect r, float corner)
{
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    // The shadow sits 4 units below the plate, and the plate drawn over it hides everything but
    // the edge.
    softShadow (g, shape, 10.0f, { 0.0f, 4.0f }, 0.55f);

    g.setGradientFill (juce::ColourGradient::vertical (tone::plateTop, r.getY(), tone::plateBottom, r.getBottom()));
    g.fillPath (shape);

    g.setGradientFill (juce::ColourGradient::vertical (tone::edge.brighter (0.25f), r.getY(), tone::edgeDark, r.getBottom()));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    // A thin lit lip just inside the top edge.
    juce::Path lip;
    // The lip is inset by 1.2 and its corner shrunk by the same amount, clamped at 0 for square
    // plates.
    lip.addRoundedRectangle (r.reduced (1.2f), juce::jmax (0.0f, corner - 1.2f));
    // The light fades out 24 units below the top, so only the upper part of the lip shows.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.045f), r.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), r.getY() + 24.0f));
    g.strokePath (lip, juce::PathStrokeType (0.8f));
}

void well (juce::Graphics& g, Rect r, float corner)
{
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    g.setGradientFill (juce::ColourGradient::vertical (tone::well, r.getY(), tone::wellFloor, r.getBottom()));
    g.fillPath (shape);

    {
        // Inner shadow: the well's rim casts a soft shade onto its floor from the top.
        juce::Graphics::ScopedSaveState state (g);
        // Clipping to the well keeps the rim's shade on the floor and off the surroundings.
        g.reduceClipRegion (shape);
        juce::Path rim;
        // The rectangle minus the rounded well, filled with even-odd winding, is a frame around
        // the well. Shifted 2 units down, its shadow falls on the top of the floor.
        rim.addRectangle (r.expanded (20.0f));
        rim.addRoundedRectangle (r, corner);
        rim.setUsingNonZeroWinding (false);
        softShadow (g, rim, 5.0f, { 0.0f, 2.0f }, 0.9f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
    // The lower rim catches a little light.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.0f), r.getCentreY(),
                                                       juce::Colours::white.withAlpha (0.05f), r.getBottom()));
    juce::Path outer;
    // Stroked just outside the dark edge. The gradient is transparent above the centre, so only
    // the lower rim shows.
    outer.addRoundedRectangle (r.expanded (0.9f), corner + 0.9f);
    g.strokePath (outer, juce::PathStrokeType (0.7f));
}

void framedWell (juce::Graphics& g, Rect r, float corner)
{
    plate (g, r, corner);
    // The well is inset by 3 with a corner 2.5 smaller, but never below 1.5: corner 4 gives 1.5,
    // corner 8 gives 5.5.
    well (g, r.reduced (3.0f), juce::jmax (1.5f, corner - 2.5f));
}

void buttonBody (juce::Graphics& g, Rect body, Rect lampFrom)
{
    const float corner = 4.0f;
    juce::Path shape;
    shape.addRoundedRectangle (body, corner);
    softShadow (g, shape, 4.0f, { 0.0f, 2.5f }, 0.7f);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1a2229u), body.getY(),
                                                       juce::Colour (0xff0e1317u), body.getBottom()));
    g.fillPath (shape);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff34414bu), body.getY(),
                                                       juce::Colour (0xff161c21u), body.getBottom()));
    g.strokePath (shape, juce::PathStrokeType (0.9f));

    juce::Path sheen;
    sheen.addRoundedRectangle (body.withHeight (body.getHeight() * 0.5f).reduced (1.0f), corner - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.05f), body.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), body.getCentreY()));
    g.fillPath (sheen);

    // The unlit lamp: a dark slot exactly where the lit dash will be drawn.
    const auto lamp = lui::layout::glowDash (lampFrom);
    // The slot is 0.8 larger than the lamp rectangle glowDash gives, so the lit dash drawn later
    // sits inside it.
    juce::Path slot;
    slot.addRoundedRectangle (lamp.expanded (0.8f), 1.6f);
    g.setColour (juce::Colour (0xff05080au));
    g.fillPath (slot);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.strokePath (slot, juce::PathStrokeType (0.5f));
}

void knob (juce::Graphics& g, Point c, float radius, bool bipolar)
{
    const float trackRadius = radius + 8.0f;
    // ±135° from the top, a 270° sweep with the gap at the bottom.
    const float start = -2.3561945f, end = 2.3561945f;

    juce::Path track;
    track.addCentredArc (c.x, c.y, trackRadius, trackRadius, 0.0f, start, end, true);
    g.setColour (juce::Colour (0xff05080au));
    // The wide dark stroke under the narrow track stroke leaves a 1.1-unit dark outline on each
    // side.
    g.strokePath (track, juce::PathStrokeType (4.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (tone::track);
    g.strokePath (track, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Range ends and, for knobs that grow from the middle, the centre.
    auto mark = [&] (float angle, float inner, float outer, float alpha, float width)
    {
        // Angles run clockwise from straight up: angle 0 gives (0, -1), up on screen.
        const Point dir { std::sin (angle), -std::cos (angle) };
        g.setColour (lui::colourMist.withAlpha (alpha));
        g.drawLine ({ c + dir * inner, c + dir * outer }, width);
    };
    mark (start, trackRadius + 3.5f, trackRadius + 7.0f, 0.45f, 1.0f);
    mark (end, trackRadius + 3.5f, trackRadius + 7.0f, 0.45f, 1.0f);
    // The centre mark is longer and brighter than the range ends.
    if (bipolar)
        mark (0.0f, trackRadius + 3.5f, trackRadius + 7.5f, 0.7f, 1.2f);

    juce::Path body;
    body.addEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    // The shadow scales with the knob: radius 20 gives a blur radius of 7 and an offset of 3.2.
    softShadow (g, body, radius * 0.35f, { 0.0f, radius * 0.16f }, 0.85f);

    // Machined rim, lit from above.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff3a4650u), c.y - radius,
                                                       juce::Colour (0xff0b0f12u), c.y + radius));
    g.fillPath (body);

    // Knurled edge.
    for (int i = 0; i < 60; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 60.0f;
        const Point dir { std::sin (a), -std::cos (a) };
        // light is 0 at the top and 1 at the bottom, so tick alpha runs from 0.32 at the top to
        // 0.22 at the bottom.
        const float light = 0.5f + 0.5f * -std::cos (a);
        g.setColour (juce::Colours::black.withAlpha (0.22f + 0.1f * (1.0f - light)));
        g.drawLine ({ c + dir * (radius - 2.6f), c + dir * (radius - 0.3f) }, 0.55f);
    }

    // Face: a shallow dish.
    const float face = radius - 3.2f;
    juce::Path facePath;
    facePath.addEllipse (c.x - face, c.y - face, face * 2.0f, face * 2.0f);
    // A radial gradient centred up and left of the knob's centre, reaching dark toward the lower
    // right.
    juce::ColourGradient faceFill (juce::Colour (0xff222b33u), c.x - face * 0.35f, c.y - face * 0.55f,
                                   juce::Colour (0xff0c1014u), c.x + face * 0.6f, c.y + face * 0.9f, true);
    g.setGradientFill (faceFill);
    g.fillPath (facePath);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.5f), c.y - face,
                                                       juce::Colours::white.withAlpha (0.07f), c.y + face));
    g.strokePath (facePath, juce::PathStrokeType (0.8f));

    // Soft specular sweep on the upper left of the face.
    juce::Path sheen;
    // The arc spans -1.25 to -0.25 radians, the upper left of the face.
    sheen.addCentredArc (c.x, c.y, face * 0.8f, face * 0.8f, 0.0f, -1.25f, -0.25f, true);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.strokePath (sheen, juce::PathStrokeType (face * 0.22f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void lampSocket (juce::Graphics& g, Point c, float radius)
{
    g.setColour (juce::Colour (0xff030506u));
    g.fillEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, 0.6f);
    g.setColour (juce::Colour (0xff10171cu));
    const float core = radius * 0.5f;
    g.fillEllipse (c.x - core, c.y - core, core * 2.0f, core * 2.0f);
}

void fadingRule (juce::Graphics& g, float x1, float x2, float y, juce::Colour colour)
{
    // Transparent at both ends and full colour between 20 % and 80 % of the width.
    juce::ColourGradient fade (colour.withAlpha (0.0f), x1, y, colour.withAlpha (0.0f), x2, y, false);
    fade.addColour (0.2, colour);
    fade.addColour (0.8, colour);
    g.setGradientFill (fade);
    // A band 0.7 units tall, centred on y.
    g.fillRect (Rect (x1, y - 0.35f, x2 - x1, 0.7f));
}

void addGrain (juce::Image& image, float amount, juce::uint32 seed)
{
    // A hashed value per pixel: no pattern along rows or columns, and the same picture on every run.
    auto hash = [seed] (juce::uint64 x)
    {
        // The seed offsets the input before the xor-shift and multiply steps, which spread every
        // input bit across the result.
        x += 0x9e3779b97f4a7c15ull * (seed + 1);
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    };
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            // Each pixel gets its own key as long as the width stays under 65536.
            const auto h = hash ((juce::uint64) y * 65536u + (juce::uint64) x);
            // Two 16-bit fields summed, then scaled and shifted into about -1 … +1, with values
            // near 0 the most common. Both fields 0 give -1, both 65535 give +1.
            const auto n = ((float) (h & 0xffff) + (float) ((h >> 16) & 0xffff)) / 65535.0f - 1.0f;
            const auto c = pixels.getPixelColour (x, y);
            // Each colour channel moves by n·amount, rounded and clamped to 0–255: amount 4 moves
            // it by at most 4 levels. Alpha is left as it was.
            auto channel = [n, amount] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v + n * amount)); };
            pixels.setPixelColour (x, y, juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha()));
        }
    }
}

juce::String engraved (const juce::String& text)
{
    juce::String out;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto ch = *p;
        // Accented lowercase letters are mapped to their capitals by code point, for example á to
        // Á. Every other character goes through toUpperCase.
        switch (ch)
        {
            case 0xe1: ch = 0xc1; break;   // á
            case 0xe9: ch = 0xc9; break;   // é
            case 0xed: ch = 0xcd; break;   // í
            case 0xf3: ch = 0xd3; break;   // ó
            case 0xfa: ch = 0xda; break;   // ú
            case 0xf1: ch = 0xd1; break;   // ñ
            default: ch = juce::CharacterFunctions::toUpperCase (ch); break;
        }
        // The result is built one character at a time.
        out += juce::String::charToString (ch);
    }
    return out;
}
} // namespace art
