#include "editor/Assets.h"
#include "editor/Text.h"
#include "panel/KeyPanel.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

// The framework cuts off whatever does not fit a text box, so every text the key panel draws in a
// box of fixed size must fit it, in the panel's own design units (the editor scales the whole).

namespace
{
void expectFits (const juce::String& text, const juce::Typeface::Ptr& face, float height, float spacing, float width)
{
    EXPECT_LE (lui::trackedTextWidth (text, lui::makeFont (face, height), spacing), width) << text;
}
} // namespace

TEST (KeyPanelTexts, EveryFixedTextFitsItsBox)
{
    const auto assets = lui::getSharedAssets();
    ASSERT_NE (assets->mono, nullptr);
    ASSERT_NE (assets->light, nullptr);

    for (int mode = 0; mode < 3; ++mode)
        expectFits (lui::keyPanelTitle (mode), assets->mono, lui::keyTitleText.height, lui::keyTitleText.spacing,
                    lui::keyTitleText.area.getWidth());

    // Every readout: ready, every whole second of listening up to the limit, and both outcomes.
    lira::AnalysisFeed feed;
    lira::KeyDetection detection (feed, [] (int) {});
    const auto readoutFits = [&]
    {
        expectFits (lui::detectorReadoutLine (lui::detectorReadout (detection, 0.0, false)), assets->mono,
                    lui::detectorReadoutText.height, lui::detectorReadoutText.spacing, lui::detectorReadoutText.area.getWidth());
    };
    readoutFits();
    detection.start();
    for (int second = 0; second <= (int) lira::KeyDetection::giveUpSeconds; ++second)
    {
        readoutFits();
        detection.tick (1.0);
    }
    detection.tick (1.0);
    ASSERT_EQ (detection.getState(), lira::KeyDetection::State::failed);
    readoutFits();
    lira::KeyResult sure;
    sure.key = 0;
    sure.confidence = 0.99f;
    sure.secondsListened = 30.0f;
    sure.margin = 1.0f;
    sure.stableSeconds = 30.0f;
    sure.chordWeight = 9.0f;
    sure.accompanied = true;
    detection.start();
    sure.generation = feed.keyDetectGeneration.load();
    ASSERT_TRUE (feed.keyResult.tryPublish (sure));
    detection.tick (0.1);
    ASSERT_EQ (detection.getState(), lira::KeyDetection::State::detected);
    readoutFits();

    for (int t = 0; t < 3; ++t)
        expectFits (lui::modeTabLabels[t], assets->mono, lui::modeTabHeight, lui::modeTabSpacing, lui::layout::modeTab (t).getWidth());

    // Every key, every chord, every count of held notes.
    for (int root = 0; root < 12; ++root)
    {
        for (int scale = 0; scale < 8; ++scale)
            expectFits (lui::keyPanelMainText (0, root, scale, 0, 0, 0), assets->light, lui::keyMainText.height,
                        lui::keyMainText.spacing, lui::keyMainText.area.getWidth());
        for (int type = 0; type < 8; ++type)
            expectFits (lui::keyPanelMainText (2, 0, 0, root, type, 0), assets->light, lui::chordMainText.height,
                        lui::chordMainText.spacing, lui::chordMainText.area.getWidth());
    }
    for (int held = 0; held <= 128; ++held)
        expectFits (lui::keyPanelMainText (1, 0, 0, 0, 0, held), assets->light, lui::keyMainText.height, lui::keyMainText.spacing,
                    lui::keyMainText.area.getWidth());
}
