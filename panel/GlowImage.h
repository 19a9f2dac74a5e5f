#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** A large radial glow of one colour fading linearly from the centre to nothing at its radius, the same as a radial
    gradient fill of its disc. The fade is rendered once per device pixel scale and then blitted at the frame's opacity,
    which costs a fraction of evaluating the gradient on every pixel of every frame. (Where a clip cuts the blit, the
    framework rounds the first pixel of each run its own way; the panel's frame paints a spare column on each side of
    a repaint and takes it back, so no such pixel stays.) */
class GlowImage
{
public:
    GlowImage (juce::Point<float> centre, float radius, juce::Colour colour);

    /** Paints the glow with `alpha` at its centre; `deviceClip` as for drawAtDevicePixel. */
    void draw (juce::Graphics& g, float alpha, juce::Rectangle<int> deviceClip = {});

    /** The opacity `draw` blits with for an alpha: the framework keeps it as a byte, so alphas with equal bytes
        draw the same pixels. 0 when nothing is drawn. */
    static juce::uint8 drawnOpacity (float alpha) noexcept
    {
        // In steps of four: a glow that brightens by four levels at its centre and less towards its rim shows no step,
        // and the wide area it covers is repainted on a fraction of the frames while the level moves.
        const int level = alpha <= 0.0f ? 0 : juce::Colours::black.withAlpha (juce::jmin (1.0f, alpha)).getAlpha();
        return (juce::uint8) (level & ~3);
    }

    const juce::Image& getImage() const noexcept { return image; }

private:
    void rebuild (float scale);

    juce::Point<float> centre;
    float radius;
    juce::Colour colour;
    juce::Image image;
    juce::Point<int> origin;   // device pixel of the image's top-left corner
    float scale = -1.0f;
};
} // namespace lui
