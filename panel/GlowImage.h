#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** A large radial glow of one colour fading linearly from the centre to nothing at its radius, the same as a radial
    gradient fill of its disc. The fade is rendered once per device pixel scale and then drawn as a plain blit with the
    frame's opacity (from a copy made when the opacity changes), which costs a fraction of evaluating the gradient on every pixel of every frame. */
class GlowImage
{
public:
    GlowImage (juce::Point<float> centre, float radius, juce::Colour colour);

    /** Paints the glow with `alpha` at its centre. */
    void draw (juce::Graphics& g, float alpha);

    /** The opacity `draw` blits with for an alpha: the framework keeps it as a byte, so alphas with equal bytes
        draw the same pixels. 0 when nothing is drawn. */
    static juce::uint8 drawnOpacity (float alpha) noexcept
    {
        return alpha <= 0.0f ? (juce::uint8) 0 : juce::Colours::black.withAlpha (juce::jmin (1.0f, alpha)).getAlpha();
    }

    const juce::Image& getImage() const noexcept { return image; }

private:
    void rebuild (float scale);

    juce::Point<float> centre;
    float radius;
    juce::Colour colour;
    juce::Image image;
    juce::Image tinted;               // the image at the last drawn opacity
    juce::uint8 tintOpacity = 0;
    juce::Point<int> origin;   // device pixel of the image's top-left corner
    float scale = -1.0f;
};
} // namespace lui
