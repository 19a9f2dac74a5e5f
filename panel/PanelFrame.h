#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace lui
{
/** One area of the panel as a frame shows it: where its painter may touch pixels (design units) and a digest of the
    values it is drawn from. */
struct ShownArea
{
    juce::Rectangle<int> bounds;
    std::uint64_t digest = 0;
};

/** Rectangles that overlap or touch joined into their bounding box, until none do. Painting a few boxes costs the
    renderer less than cutting to a clip of many small rectangles. */
std::vector<juce::Rectangle<int>> joinedRectangles (std::vector<juce::Rectangle<int>> rects);

/** The panel's last frame, kept at device resolution, and what each of its areas showed in it. A new frame paints only
    the areas whose digest or place changed, both where they were and where they are now, from the background up, so
    the kept frame always equals a full repaint of the same state pixel for pixel. */
class PanelFrame
{
public:
    /** Paints the whole panel in design units; it may skip whatever lies outside `where` (design units). The context's
        clip is exactly `deviceClip`, in device pixels. */
    using Painter = std::function<void (juce::Graphics& g, const juce::RectangleList<int>& where, juce::Rectangle<int> deviceClip)>;

    /** The design-space rectangles that differ between the kept frame and `now` (one entry per area, always in the same
        order); the whole panel when nothing has been kept yet. */
    juce::RectangleList<int> changedAreas (const std::vector<ShownArea>& now) const;

    /** Brings the kept frame to `now` at `scale` device pixels per design unit: all of it at a new scale, otherwise
        only the changed areas. Each area starts as `underlay`, a picture of the frame's size in device pixels (copied
        when it is RGB, so without transparency; drawn over the cleared area otherwise), and `paint` paints over it.
        Returns the design-space rectangles it painted. */
    juce::RectangleList<int> update (float scale, const std::vector<ShownArea>& now, const Painter& paint,
                                     const juce::Image& underlay = {});

    /** Draws the kept frame one image pixel per device pixel; the context's scale must be the frame's. Into a window,
        a frame on an opaque underlay is copied rather than blended. */
    void draw (juce::Graphics& g) const;

    /** Forgets the kept frame, so the next update paints everything. */
    void forget();

    const juce::Image& getImage() const noexcept { return image; }
    float getScale() const noexcept { return scale; }

    /** The device pixels a design-space rectangle may touch at a scale. */
    static juce::Rectangle<int> devicePixels (juce::Rectangle<int> designArea, float scale);

private:
    void paintInto (const juce::RectangleList<int>& designAreas, const Painter& paint, const juce::Image& underlay);

    juce::Image image;
    float scale = -1.0f;
    bool opaque = false;   // every area starts as a copy of an RGB underlay, so no pixel has transparency
    juce::Image underlaySource, opaqueUnderlay;   // the last RGB underlay, and its pixels as the frame's
    std::vector<ShownArea> shown;
};
} // namespace lui
