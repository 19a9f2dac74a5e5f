#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "panel/Content.h"
#include "panel/ControlIds.h"
#include "panel/PanelFrame.h"
#include "panel/SectionAreas.h"
#include "support/Artefacts.h"
#include "support/OfflineRunner.h"
#include "support/PanelWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace
{
const juce::Rectangle<int> wholePanel { 0, 0, 1600, 1000 };

/** How many pixels of two equally sized images differ, and by how much at most in any channel. */
struct Difference
{
    int pixels = 0;
    int largest = 0;
};

Difference compareImages (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> ignored = {})
{
    Difference d;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
    {
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) == 0)
            continue;
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (ignored.contains (x, y))
                continue;
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            const int largest = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                            std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            if (largest > 0)
            {
                ++d.pixels;
                d.largest = juce::jmax (d.largest, largest);
            }
        }
    }
    return d;
}

void switchAllVoicesOn (LiraProcessor& processor)
{
    for (int i = 0; i < 4; ++i)
        processor.setParameterValue (lira::ids::voice (i, lira::ids::on), 1.0f);
}

/** What the user does at some frames of the incremental repaint run; every change must reach the screen in its frame. */
std::map<int, std::function<void (LiraProcessor&, lui::Content&)>> userActions()
{
    using namespace lira::ids;
    namespace control = lui::control;
    return {
        { 16, [] (LiraProcessor&, lui::Content& c) { c.setHoverId (control::voiceKnob (1, 1)); } },
        { 18, [] (LiraProcessor&, lui::Content& c) { c.setHoverId (control::outputKnob (3)); } },
        { 20, [] (LiraProcessor& p, lui::Content& c) { c.setDragId (control::voiceFader (2)); p.setParameterValue (voice (2, lvl), 0.3f); } },
        { 21, [] (LiraProcessor& p, lui::Content&) { p.setParameterValue (voice (2, lvl), 0.9f); } },
        { 22, [] (LiraProcessor&, lui::Content& c) { c.setDragId (control::none); c.setHoverId (control::intervalPosition (0, 2)); } },
        { 24, [] (LiraProcessor& p, lui::Content&) { p.setParameterValue (bypass, 1.0f); } },
        { 26, [] (LiraProcessor& p, lui::Content&) { p.setParameterValue (bypass, 0.0f); } },
        { 28, [] (LiraProcessor& p, lui::Content& c) { p.setParameterValue (mode, 1.0f); c.setHoverId (control::modeTab (2)); } },
        { 30, [] (LiraProcessor& p, lui::Content&) { p.setParameterValue (mode, 2.0f); } },
        { 32, [] (LiraProcessor& p, lui::Content& c) { p.setParameterValue (mode, 0.0f); c.setHoverId (control::keyDetector); } },
        { 33, [] (LiraProcessor& p, lui::Content&) { p.setParameterValue (voice (1, mute), 1.0f); p.setParameterValue (voice (3, on), 0.0f); } },
        { 34, [] (LiraProcessor& p, lui::Content&) { p.startKeyDetection(); } },
        { 38, [] (LiraProcessor& p, lui::Content& c)
          {
              p.compareSlot = 1;
              p.setParameterValue (width, 0.2f);
              p.setParameterValue (outmode, 1.0f);
              c.setSavedNoticeUntil (juce::Time::getMillisecondCounter() + 60000);
              c.setHoverId (control::menuButton);
          } },
        { 40, [] (LiraProcessor& p, lui::Content& c) { p.cancelKeyDetection(); c.setHoverId (control::none); } },
    };
}

class IncrementalRepaint : public ::testing::TestWithParam<float>
{
};
} // namespace

TEST_P (IncrementalRepaint, EveryFrameEqualsAFullRepaintPixelForPixel)
{
    // A singer with four voices, then silence while the glows fade, with the user's hovers, drags, switches and mode
    // changes along the way. After each tick the window repaints only what the panel asked for; the pixels on screen
    // must equal a full repaint of the same state exactly.
    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    switchAllVoicesOn (processor);
    lui::Content content (processor);
    lira::test::PanelWindow window (content, GetParam());
    lira::test::FrameSinger singer (runner);
    const auto actions = userActions();

    long long painted = 0;
    const int frames = 70;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (const auto action = actions.find (frame); action != actions.end())
            action->second (processor, content);
        singer.nextFrame (frame >= 4 && frame < 48);
        content.tick (1.0 / 30.0);
        painted += window.paintRequested();

        const auto full = window.repaintedInFull();
        const auto difference = compareImages (window.getImage(), full);
        if (difference.pixels > 0)
        {
            lira::test::saveArtefact (window.getImage(), "incremental-on-screen.png");
            lira::test::saveArtefact (full, "incremental-full.png");
        }
        ASSERT_EQ (difference.pixels, 0) << "frame " << frame << ", largest difference " << difference.largest;
    }
    processor.cancelKeyDetection();

    // And it was worth it: on average well under half of the window was painted per frame.
    const double windowPixels = (double) window.getImage().getWidth() * window.getImage().getHeight();
    EXPECT_LT ((double) painted / frames / windowPixels, 0.5);
}

INSTANTIATE_TEST_SUITE_P (WindowScales, IncrementalRepaint, ::testing::Values (0.8f, 1.15f, 1.5f));

TEST (IncrementalRepaintIdle, OnlyTheTurningSatellitesAreRepaintedAndNothingWhileTheClockStands)
{
    LiraProcessor processor;
    lui::Content content (processor);
    lira::test::PanelWindow window (content, 0.8f);
    content.tick (1.0 / 30.0);
    EXPECT_EQ (content.getRequestedAreas().getBounds(), wholePanel);   // the first frame is painted whole
    window.paintRequested();

    for (int n = 0; n < 5; ++n)
    {
        content.tick (1.0 / 30.0);
        const auto& requested = content.getRequestedAreas();
        EXPECT_FALSE (requested.isEmpty());
        for (const auto& area : requested)
            EXPECT_TRUE (lui::sectionArea::orb.contains (area)) << area.toString();
        // Four small patches around the satellites, a few percent of the panel.
        long long area = 0;
        for (const auto& r : requested)
            area += (long long) r.getWidth() * r.getHeight();
        EXPECT_LT (area, 1600 * 1000 / 25);
        window.paintRequested();
    }

    content.tick (0.0);
    EXPECT_TRUE (content.getRequestedAreas().isEmpty());
    EXPECT_EQ (window.paintRequested(), 0);
}

TEST (IncrementalRepaintAreas, EverySectionStaysInsideItsArea)
{
    // A busy panel: a sung phrase under four voices, a bubble, a listening key detector and the saved notice. Leaving
    // one section out of a repaint may change pixels only inside that section's area.
    lira::test::OfflineRunner runner;
    auto& processor = runner.processor();
    switchAllVoicesOn (processor);
    processor.setParameterValue (lira::ids::voice (2, lira::ids::mute), 1.0f);
    lui::Content content (processor);
    lira::test::FrameSinger singer (runner);
    for (int frame = 0; frame < 45; ++frame)
    {
        singer.nextFrame();
        content.tick (1.0 / 30.0);
    }
    processor.startKeyDetection();
    content.setSavedNoticeUntil (juce::Time::getMillisecondCounter() + 60000);
    content.setHoverId (lui::control::voiceKnob (3, 0));
    content.tick (1.0 / 30.0);

    const auto paint = [&] (const juce::RectangleList<int>& where)
    {
        juce::Image image (juce::Image::ARGB, 1600, 1000, true);
        juce::Graphics g (image);
        content.paintPanel (g, where);
        return image;
    };
    const auto full = paint (wholePanel);
    lira::test::saveArtefact (full, "panel-busy.png");

    std::vector<std::pair<const char*, juce::Rectangle<int>>> sections {
        { "header", lui::sectionArea::header }, { "input meter", lui::sectionArea::inputMeter },
        { "key panel", lui::sectionArea::keyPanel }, { "orb", lui::sectionArea::orb },
        { "output", lui::sectionArea::output }, { "trace", lui::sectionArea::trace }
    };
    for (int i = 0; i < 4; ++i)
        sections.push_back ({ "strip", lui::sectionArea::strip (i) });

    for (const auto& [name, area] : sections)
    {
        juce::RectangleList<int> elsewhere (wholePanel);
        elsewhere.subtract (area);
        const auto difference = compareImages (paint (elsewhere), full, area);
        EXPECT_EQ (difference.pixels, 0) << name << " " << area.toString();
    }
    processor.cancelKeyDetection();
}

TEST (PanelFrame, RepaintsWhereAnAreaWasAndIsWhenItsValuesOrPlaceChange)
{
    lui::PanelFrame frame;
    std::vector<lui::ShownArea> shown { { { 10, 10, 20, 20 }, 1 }, { { 100, 100, 10, 10 }, 2 } };
    int paints = 0;
    juce::RectangleList<int> painted;
    const auto painter = [&] (juce::Graphics& g, const juce::RectangleList<int>& where, juce::Rectangle<int>)
    {
        ++paints;
        painted.add (where);
        g.fillAll (juce::Colours::white);
    };

    EXPECT_EQ (frame.changedAreas (shown).getBounds(), wholePanel);
    frame.update (0.5f, shown, painter);
    EXPECT_EQ (frame.getImage().getBounds(), juce::Rectangle<int> (0, 0, 800, 500));
    EXPECT_EQ (painted.getBounds(), wholePanel);

    // Nothing changed: nothing is painted.
    EXPECT_TRUE (frame.changedAreas (shown).isEmpty());
    EXPECT_TRUE (frame.update (0.5f, shown, painter).isEmpty());
    EXPECT_EQ (paints, 1);

    // Moved with the same values: old and new place. New values in place: just that place. Each separate place is
    // painted on its own.
    shown[0].bounds = { 40, 10, 20, 20 };
    shown[1].digest = 3;
    const std::vector<juce::Rectangle<int>> expected { { 10, 10, 20, 20 }, { 40, 10, 20, 20 }, { 100, 100, 10, 10 } };
    const auto changed = frame.changedAreas (shown);
    for (const auto& r : expected)
        EXPECT_TRUE (changed.containsRectangle (r)) << r.toString();
    EXPECT_FALSE (changed.intersectsRectangle ({ 30, 10, 10, 20 }));   // between the old and the new place
    painted.clear();
    frame.update (0.5f, shown, painter);
    EXPECT_EQ (paints, 4);
    for (const auto& r : expected)
        EXPECT_TRUE (painted.containsRectangle (r)) << r.toString();
    EXPECT_FALSE (painted.intersectsRectangle ({ 34, 10, 2, 20 }));

    // Another scale or another set of areas: everything again.
    EXPECT_EQ (frame.update (0.75f, shown, painter).getBounds(), wholePanel);
    shown.pop_back();
    EXPECT_EQ (frame.changedAreas (shown).getBounds(), wholePanel);
}
