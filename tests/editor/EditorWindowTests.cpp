#include "editor/GpuChoice.h"
#include "editor/LiraEditor.h"
#include "formats/LiraPlugin.h"
#include "model/UserSettings.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lira::test
{
bool grabX11Window (unsigned long window, int width, int height, std::vector<std::uint32_t>& pixels);
}

namespace
{
juce::Image imageFromPixels (const std::vector<std::uint32_t>& pixels, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels[(size_t) (y * width + x)]));
    return image;
}

/** Mean absolute difference per channel between two pictures of the same size, 0 … 255. */
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * (a.getWidth() / 2) * (a.getHeight() / 2));
}

double meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return sum / ((image.getWidth() / 4) * (image.getHeight() / 4));
}

using lira::test::saveArtefact;
} // namespace

TEST (EditorWindow, ShowsThePanelWithAndWithoutOpenGL)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (the suite runs under xvfb-run)";

    lira::test::TemporaryHome home;
    for (const bool gpu : { false, true })
    {
        SCOPED_TRACE (gpu ? "OpenGL on" : "OpenGL off");
        lira::writeGpuSetting (gpu);
        LiraPlugin processor;
        std::unique_ptr<LiraEditor> editor (dynamic_cast<LiraEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        // Where OpenGL has already shown itself to render in software, the editor does not use it.
        const auto openGL = [] (bool wanted) { return lira::shouldDrawWithOpenGL (wanted, lira::knownGLRenderer()); };
        EXPECT_EQ (editor->isOpenGLAttached(), openGL (gpu));
        const auto openedAt = juce::Time::getMillisecondCounterHiRes();

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        lira::test::pumpMessages (1200);

        // The 30 Hz timer has been driving the panel; its clock can never run ahead of real time.
        const auto clock = editor->getContent().getClockSeconds();
        EXPECT_GT (clock, 0.1);
        EXPECT_LT (clock, (juce::Time::getMillisecondCounterHiRes() - openedAt) * 0.001 + 0.05);

        // What the window shows is the painted panel, not an empty or black surface. Other tests' windows
        // may share the display, so the window is raised and read again before giving up.
        const int w = editor->getWidth(), h = editor->getHeight();
        EXPECT_EQ (w, 1280);
        const auto painted = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
        juce::Image shown;
        double difference = 255.0;
        for (int attempt = 0; attempt < 3 && difference >= 6.0; ++attempt)
        {
            editor->toFront (false);
            lira::test::pumpMessages (300);
            std::vector<std::uint32_t> pixels;
            ASSERT_TRUE (lira::test::grabX11Window ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle(), w, h, pixels));
            shown = imageFromPixels (pixels, w, h);
            difference = meanDifference (shown, painted);
        }
        saveArtefact (shown, gpu ? "editor-opengl.png" : "editor-software.png");
        EXPECT_GT (meanBrightness (shown), 0.03);
        EXPECT_LT (difference, 6.0);

        // Switching the setting and applying it attaches or detaches the context.
        lira::writeGpuSetting (! gpu);
        editor->applyGpuSetting();
        EXPECT_EQ (editor->isOpenGLAttached(), openGL (! gpu));
        lira::test::pumpMessages (200);
        editor->removeFromDesktop();
    }
}

TEST (EditorWindow, OpenGLThatRendersInSoftwareGivesWayToTheSoftwareRenderer)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (the suite runs under xvfb-run)";

    lira::test::TemporaryHome home;
    lira::writeGpuSetting (true);
    LiraPlugin processor;
    std::unique_ptr<LiraEditor> editor (dynamic_cast<LiraEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    // Wanted, and in a fresh process nothing is known against it yet.
    EXPECT_EQ (editor->isOpenGLAttached(), ! lira::isSoftwareRasteriser (lira::knownGLRenderer()));

    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    for (int waited = 0; waited < 3000 && lira::knownGLRenderer().isEmpty(); waited += 100)
        lira::test::pumpMessages (100);
    const auto renderer = lira::knownGLRenderer();
    if (renderer.isEmpty())
        GTEST_SKIP() << "this display made no OpenGL context";
    lira::test::pumpMessages (100);

    // Xvfb's OpenGL is Mesa's software rasteriser: the editor lets go of the context and draws the panel itself.
    ASSERT_TRUE (lira::isSoftwareRasteriser (renderer)) << renderer;
    EXPECT_FALSE (editor->isOpenGLAttached());
    EXPECT_TRUE (lira::isGpuEnabled());   // the setting keeps its meaning
    lira::test::pumpMessages (300);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE (lira::test::grabX11Window ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle(),
                                            editor->getWidth(), editor->getHeight(), pixels));
    EXPECT_GT (meanBrightness (imageFromPixels (pixels, editor->getWidth(), editor->getHeight())), 0.03);

    // Applying the setting again, or a second editor, leaves OpenGL off.
    editor->applyGpuSetting();
    EXPECT_FALSE (editor->isOpenGLAttached());
    editor->removeFromDesktop();
    std::unique_ptr<LiraEditor> second (dynamic_cast<LiraEditor*> (processor.createEditor()));
    EXPECT_FALSE (second->isOpenGLAttached());
}
