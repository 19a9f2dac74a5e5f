/*
 * An off-screen image standing in for the editor window. paintRequested repaints only the pixel
 * areas the content asked for, through the window renderer, and reports their area; paintWhole
 * repaints all of it directly; repaintedInFull draws a fresh reference to compare against.
 * FrameSinger feeds a runner one 1/30 s frame of a sung phrase or of silence per call, keeping its
 * read position across calls.
 */
#include "support/PanelWindow.h"

#include "panel/Layout.h"
#include "panel/WindowRenderer.h"

#include <vector>

namespace lira::test
{
namespace
{
const juce::Rectangle<int> wholePanel { 0, 0, (int) lui::layout::designWidth, (int) lui::layout::designHeight };
}

// The scale is rounded so that scale times designWidth is the image's whole pixel width.
PanelWindow::PanelWindow (lui::Content& c, float s)
    : content (c),
      scale ((float) juce::roundToInt (s * lui::layout::designWidth) / lui::layout::designWidth),
      image (juce::Image::ARGB, juce::roundToInt (s * lui::layout::designWidth), juce::roundToInt (s * lui::layout::designHeight), true)
{
}

int PanelWindow::paintRequested()
{
    // The framework turns each requested design rectangle into the smallest pixel rectangle that holds it.
    juce::RectangleList<int> pixels;
    for (const auto& area : content.getRequestedAreas())
        pixels.add (lui::PanelFrame::devicePixels (area, scale));
    // Clipping drops any requested pixels past the image's edge before painting and counting.
    pixels.clipTo (image.getBounds());
    if (pixels.isEmpty())
        return 0;

    // Through the renderer the window gets, so the frame reaches these pixels as it reaches the screen.
    lui::WindowRenderer renderer (image, {}, pixels);
    juce::Graphics g (renderer);
    g.addTransform (juce::AffineTransform::scale (scale));
    content.paint (g);

    // The count is taken after clipping, so it only covers pixels inside the image.
    int covered = 0;
    for (const auto& r : pixels)
        covered += r.getWidth() * r.getHeight();
    return covered;
}

void PanelWindow::paintWhole()
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    content.paintPanel (g, wholePanel);
}

juce::Image PanelWindow::repaintedInFull() const
{
    juce::Image full (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    juce::Graphics g (full);
    g.addTransform (juce::AffineTransform::scale (scale));
    content.paintPanel (g, wholePanel);
    return full;
}

FrameSinger::FrameSinger (OfflineRunner& r) : runner (r), phrase (makeSungPhrase (r.options().sampleRate, 1.0)) {}

void FrameSinger::nextFrame (bool singing)
{
    // 1600 samples at 48 kHz.
    const int frame = juce::roundToInt (runner.options().sampleRate / 30.0);
    std::vector<float> samples ((size_t) frame, 0.0f);
    if (singing)
        phrase.read (position, samples.data(), frame);
    // The position advances in silence too, so singing resumes later in the phrase.
    position += frame;
    runner.runMono (samples);
}
} // namespace lira::test
