#include "panel/DevicePixels.h"
#include "panel/WindowRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
/** An opaque picture with a different colour in every pixel, so a pixel out of place shows. */
juce::Image opaquePicture (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) (x + y), (juce::uint8) 255));
    return picture;
}

/** A window's pixels before a paint: not cleared, so a copy that reaches past the clip would show. */
juce::Image windowImage()
{
    juce::Image image (juce::Image::ARGB, 300, 200, false);
    image.clear (image.getBounds(), juce::Colour (0xff203040u));
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
            return false;
    return true;
}

struct Placement
{
    const char* name;
    juce::Point<int> origin;        // where the window's context starts, as a window system's partial repaint sets it
    juce::AffineTransform transform; // the component's place and scale within the window
    float scale;
};

class WindowCopy : public testing::TestWithParam<Placement>
{
};

/** The copy gives exactly the pixels the framework's draw of the same picture gives, through a clip of several
    rectangles, wherever the component sits and at any scale. */
TEST_P (WindowCopy, EqualsTheFrameworksDrawPixelForPixel)
{
    const auto& p = GetParam();
    const auto picture = opaquePicture (juce::roundToInt (160 * p.scale), juce::roundToInt (100 * p.scale));
    juce::RectangleList<int> clip;
    clip.add ({ 0, 0, 120, 40 });
    clip.add ({ 30, 60, 200, 30 });
    clip.add ({ 250, 150, 50, 50 });

    auto drawn = windowImage();
    {
        juce::LowLevelGraphicsSoftwareRenderer framework (drawn, p.origin, clip);
        juce::Graphics g (framework);
        g.addTransform (p.transform.scaled (p.scale));
        lui::drawAtDevicePixel (g, picture, {}, p.scale);
    }
    auto copied = windowImage();
    {
        lui::WindowRenderer window (copied, p.origin, clip);
        juce::Graphics g (window);
        g.addTransform (p.transform.scaled (p.scale));
        EXPECT_TRUE (window.copyOpaqueImage (picture, p.scale));
    }
    EXPECT_TRUE (samePixels (drawn, copied)) << p.name;
}

INSTANTIATE_TEST_SUITE_P (Placements, WindowCopy,
                          testing::Values (Placement { "at the origin", {}, {}, 1.0f },
                                           Placement { "scaled down", {}, {}, 0.8f },
                                           Placement { "scaled up, offset", { -17, -9 }, juce::AffineTransform::translation (30.0f, 12.0f), 1.5f },
                                           Placement { "past the window's edge", { 5, 5 }, juce::AffineTransform::translation (200.0f, 150.0f), 1.0f }),
                          [] (const testing::TestParamInfo<Placement>& placement)
                          {
                              juce::String name (placement.param.name);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString();
                          });

/** Where the copy would not be the framework's draw it leaves the window alone and says so. */
TEST (WindowCopy, DeclinesWhereTheDrawWouldNotBeACopy)
{
    const auto picture = opaquePicture (100, 80);
    const auto untouched = windowImage();
    const std::function<void (juce::Graphics&)> cases[] {
        [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.1f)); },   // resamples
        [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); },   // between pixels
        [] (juce::Graphics& g) { g.setOpacity (0.5f); },
        [] (juce::Graphics& g)
        {
            juce::Path round;
            round.addEllipse (10.0f, 10.0f, 80.0f, 60.0f);
            g.reduceClipRegion (round);
        },
        [] (juce::Graphics& g) { g.beginTransparencyLayer (0.5f); },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        auto window = windowImage();
        lui::WindowRenderer renderer (window, {}, window.getBounds());
        juce::Graphics g (renderer);
        cases[i] (g);
        EXPECT_FALSE (renderer.copyOpaqueImage (picture, 1.0f)) << "case " << i;
        EXPECT_TRUE (samePixels (window, untouched)) << "case " << i;
    }

    juce::Image rgbWindow (juce::Image::RGB, 300, 200, true);
    lui::WindowRenderer renderer (rgbWindow, {}, rgbWindow.getBounds());
    EXPECT_FALSE (renderer.copyOpaqueImage (picture, 1.0f));
}
} // namespace
