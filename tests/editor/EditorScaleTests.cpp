/*
 * Checks how the editor picks, clamps and keeps its window scale: the instance's "scale" property
 * first, then the user's size file, else 0.8. The panel is always 1600 x 1000 design units, so the
 * width is 1600 times the scale. Each test builds an EditorFixture, which seeds the temporary
 * home's files and the property before the editor exists, then reads back the editor's size, the
 * property and the file.
 */
#include "editor/LiraEditor.h"
#include "formats/LiraPlugin.h"
#include "model/UserSettings.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

using lira::test::TemporaryHome;

namespace
{
/** A processor and its editor in a temporary home, with graphics acceleration off (no display needed). */
struct EditorFixture
{
    explicit EditorFixture (const char* sizeText = nullptr, double scaleProperty = 0.0)
    {
        home.writeSetting (lira::gpuFileName, "0");
        if (sizeText != nullptr)
            home.writeSetting (lira::sizeFileName, sizeText);
        if (scaleProperty > 0.0)
            processor.uiState.setProperty ("scale", scaleProperty);
        editor.reset (dynamic_cast<LiraEditor*> (processor.createEditor()));
    }

    double propertyScale() const { return (double) processor.uiState.getProperty ("scale", {}); }

    // Declared first so HOME points at the temporary folder before the processor and editor are
    // built; they are destroyed in reverse, so the editor goes first and the folder last.
    TemporaryHome home;
    LiraPlugin processor;
    std::unique_ptr<LiraEditor> editor;
};
} // namespace

TEST (EditorScale, InitialSizeComesFromTheUsersFileOrTheDefault)
{
    struct Case { const char* sizeText; int width, height; const char* written; };
    // Readable text clamps into 0.6 … 1.5, as 2 gives 2400 x 1500 and 0.31 gives 960 x 600. The
    // value 0.2, unreadable text or no file give the default 0.8. A trailing newline is accepted,
    // and the file is rewritten with three decimals.
    const Case cases[] { { nullptr, 1280, 800, "0.800" }, { "2", 2400, 1500, "1.500" }, { "0.31", 960, 600, "0.600" },
                         { "0.2", 1280, 800, "0.800" },   { "abc", 1280, 800, "0.800" }, { "1.25\n", 2000, 1250, "1.250" } };
    for (const auto& c : cases)
    {
        EditorFixture f (c.sizeText);
        SCOPED_TRACE (c.sizeText == nullptr ? "no size.txt" : c.sizeText);
        ASSERT_NE (f.editor, nullptr);
        EXPECT_EQ (f.editor->getWidth(), c.width);
        EXPECT_EQ (f.editor->getHeight(), c.height);
        // Opening the editor persists its scale at once, per user and per instance.
        EXPECT_EQ (f.home.readSetting (lira::sizeFileName), c.written);
        EXPECT_NEAR (f.propertyScale(), c.width / 1600.0, 1e-6);
    }
}

TEST (EditorScale, TheInstancesOwnScaleBeatsTheUsersFile)
{
    // The property's 1.0 wins over the file's 0.7 and is written back to the file.
    EditorFixture f ("0.7", 1.0);
    EXPECT_EQ (f.editor->getWidth(), 1600);
    EXPECT_EQ (f.editor->getHeight(), 1000);
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "1.000");
}

TEST (EditorScale, AnUnusablePropertyFallsBackToTheFile)
{
    // A property of 0.1 is refused, so the file's 1.2 gives 1920 wide and becomes the property.
    EditorFixture f ("1.2", 0.1);
    EXPECT_EQ (f.editor->getWidth(), 1920);
    EXPECT_NEAR (f.propertyScale(), 1.2, 1e-6);
}

TEST (EditorScale, AHostResizeScalesThePanelAndIsPersistedOnceItRests)
{
    EditorFixture f;
    f.editor->setSize (1000, 625);
    // 1000 / 1600 = 0.625: the panel keeps its 1600 x 1000 design bounds and is only drawn through
    // a scale transform.
    EXPECT_FLOAT_EQ (f.editor->getScale(), 0.625f);
    EXPECT_EQ (f.editor->getContent().getTransform(), juce::AffineTransform::scale (0.625f));
    EXPECT_EQ (f.editor->getContent().getBounds(), juce::Rectangle<int> (0, 0, 1600, 1000));

    // The instance takes the scale at once; the user's file only once resizing has rested.
    EXPECT_NEAR (f.propertyScale(), 0.625, 1e-6);
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "0.800");
    lira::test::pumpMessages (juce::roundToInt (LiraEditor::scaleWriteDelayMs) + 100);
    for (int i = 0; i < 30 && f.home.readSetting (lira::sizeFileName) != "0.625"; ++i)
        lira::test::pumpMessages (100); // a loaded machine may deliver the editor's timer late
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "0.625");
}

TEST (EditorScale, ClosingTheEditorWritesTheScaleOfAResizeStillResting)
{
    EditorFixture f;
    for (const auto s : { 1.0f, 1.2f, 0.7f })
        f.editor->setScale (s);
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "0.800");

    // Destroying the editor writes the last resting scale, 0.7, which no earlier write had stored.
    f.editor.reset();
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "0.700");
}

TEST (EditorScale, SetScaleClampsToTheWindowLimits)
{
    EditorFixture f;
    struct Case { float scale; int width, height; };
    for (const auto& c : { Case { 3.0f, 2400, 1500 }, Case { 0.1f, 960, 600 }, Case { 1.0f, 1600, 1000 }, Case { 0.8f, 1280, 800 } })
    {
        f.editor->setScale (c.scale);
        EXPECT_EQ (f.editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (f.editor->getHeight(), c.height) << c.scale;
        EXPECT_FLOAT_EQ (f.editor->getScale(), (float) c.width / 1600.0f);
    }
    f.editor.reset();
    // The last case set 0.8 again, so the file still reads 0.800 after close.
    EXPECT_EQ (f.home.readSetting (lira::sizeFileName), "0.800");
}

TEST (EditorScale, ThePanelsScaleCallbackReachesTheEditor)
{
    EditorFixture f;
    ASSERT_TRUE (f.editor->getContent().onScaleChosen != nullptr);
    // 1.5 from the panel reaches the editor's size: 1600 x 1.5 = 2400.
    f.editor->getContent().onScaleChosen (1.5f);
    EXPECT_EQ (f.editor->getWidth(), 2400);
}

TEST (EditorScale, ResizingKeepsTheAspectRatioAndLimits)
{
    EditorFixture f;
    auto* constrainer = f.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.6);
    EXPECT_EQ (constrainer->getMinimumWidth(), 960);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2400);
    EXPECT_TRUE (f.editor->isResizable());

    // 3000 is past the maximum, so the width becomes 2400 and the 1.6 ratio makes the height 1500,
    // not the 1000 asked for.
    f.editor->setBoundsConstrained ({ 0, 0, 3000, 1000 });
    EXPECT_EQ (f.editor->getWidth(), 2400);
    EXPECT_EQ (f.editor->getHeight(), 1500);
}
