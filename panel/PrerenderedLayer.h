#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace lui
{
/** A part of the panel that never changes, painted once per device pixel scale into an image of its own and then
    drawn as a plain copy: a repaint that touches it pays a blit instead of its gradients and strokes. */
class PrerenderedLayer
{
public:
    /** `paint` draws the part in design units, inside `designBounds`. */
    PrerenderedLayer (juce::Rectangle<float> designBounds, std::function<void (juce::Graphics&)> paint);

    /** `deviceClip` as for drawAtDevicePixel. */
    void draw (juce::Graphics& g, juce::Rectangle<int> deviceClip = {});

    const juce::Image& getImage() const noexcept { return image; }

private:
    void rebuild (float scale);

    juce::Rectangle<float> bounds;
    std::function<void (juce::Graphics&)> painter;
    juce::Image image;
    juce::Point<int> origin;   // device pixel of the image's top-left corner
    float scale = -1.0f;
};
} // namespace lui
