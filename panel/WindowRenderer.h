#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lui
{
/** The framework's software renderer for a window, able to put an opaque image onto the window's pixels as a plain
    copy. The framework blends every pixel of an image it draws, even one that hides what lies under it completely;
    for the panel's kept frame, drawn into the window on every tick, that blend cost about a quarter of a sung frame. */
class WindowRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    /** Copies `opaque` (every pixel fully opaque, one pixel per device pixel) to where `drawAtDevicePixel` at device
        pixel (0, 0) would draw it, pixel for pixel the same. Returns false, having drawn nothing, where the copy would
        not be that draw: a transform that resamples, an opacity, a transparency layer, a clip that is not a list of
        rectangles, or pixel formats other than ARGB on both sides. */
    bool copyOpaqueImage (const juce::Image& opaque, float deviceScale);
};

/** While one exists, the framework's default look and feel: its look is the framework's own, but each window it paints
    gets a WindowRenderer. A window takes its graphics context from the look and feel of its top-level component,
    which an editor does not own (the standalone's window, a host's wrapper), so the default is the one place to reach
    it. Editors share one through a SharedResourcePointer; the framework's own default returns when the last closes. */
class WindowRendererLookAndFeel : public juce::LookAndFeel_V4
{
public:
    WindowRendererLookAndFeel();
    ~WindowRendererLookAndFeel() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn, juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override;
};
} // namespace lui
