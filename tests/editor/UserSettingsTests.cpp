/*
 * Tests the editor's settings, which are stored as small text files in a temporary home folder.
 * The GPU switch reads as on unless its text, with surrounding whitespace ignored, is exactly "0".
 * A missing file or a folder in its place also counts as on. The stored scale is written with
 * three decimals and no line end, and reads back as 0 when the file is missing or unparsable. The
 * last test checks that LiraEditor::tickStep keeps the time between two clock readings within 0 to
 * 0.1 seconds.
 */
#include "editor/LiraEditor.h"
#include "model/UserSettings.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using lira::test::TemporaryHome;

TEST (GpuSetting, TextDecidesAndOnlyAZeroSwitchesOff)
{
    struct Case { const char* text; bool on; };
    // "00" and "false" stay on, so the text is compared rather than parsed as a number.
    const Case cases[] { { "1", true }, { "00", true }, { "false", true }, { " 1 ", true }, { "", true },
                         { "0", false }, { " 0\n", false }, { "\t0\r\n", false } };
    TemporaryHome home;
    EXPECT_TRUE (lira::isGpuEnabled()) << "no file";
    for (const auto& c : cases)
    {
        // Each case overwrites the same file, so no result depends on the case before it.
        home.writeSetting (lira::gpuFileName, c.text);
        EXPECT_EQ (lira::isGpuEnabled(), c.on) << "text \"" << c.text << "\"";
    }
}

TEST (GpuSetting, AFolderNamedLikeTheFileCountsAsOn)
{
    TemporaryHome home;
    ASSERT_TRUE (home.settingsFile (lira::gpuFileName).createDirectory());
    EXPECT_TRUE (lira::isGpuEnabled());
}

TEST (GpuSetting, WritesASingleCharacterWithoutLineEnd)
{
    TemporaryHome home;
    lira::writeGpuSetting (false);
    EXPECT_EQ (home.readSetting (lira::gpuFileName), "0");
    EXPECT_FALSE (lira::isGpuEnabled());
    lira::writeGpuSetting (true);
    EXPECT_EQ (home.readSetting (lira::gpuFileName), "1");
    EXPECT_TRUE (lira::isGpuEnabled());
}

TEST (StoredScale, ThreeDecimalsNoLineEndAndZeroWhenUnreadable)
{
    TemporaryHome home;
    // A missing file and unreadable text both give 0, so 0 means no stored scale.
    EXPECT_EQ (lira::readStoredScale(), 0.0f) << "no file";
    lira::writeStoredScale (1.0f);
    EXPECT_EQ (home.readSetting (lira::sizeFileName), "1.000");
    lira::writeStoredScale (0.625f);
    EXPECT_EQ (home.readSetting (lira::sizeFileName), "0.625");
    EXPECT_FLOAT_EQ (lira::readStoredScale(), 0.625f);
    home.writeSetting (lira::sizeFileName, "abc");
    EXPECT_EQ (lira::readStoredScale(), 0.0f);
}

TEST (TickStep, IsNeverNegativeAndNeverAboveATenthOfASecond)
{
    // The result is the first argument minus the second, clamped. For example, 12 - 10 = 2 s
    // becomes 0.1, and 9 - 10 = -1 becomes 0.
    EXPECT_DOUBLE_EQ (LiraEditor::tickStep (12.0, 10.0), 0.1) << "a two-second stall";
    EXPECT_DOUBLE_EQ (LiraEditor::tickStep (9.0, 10.0), 0.0) << "a clock going backwards";
    EXPECT_NEAR (LiraEditor::tickStep (10.033, 10.0), 0.033, 1e-9);
    EXPECT_DOUBLE_EQ (LiraEditor::tickStep (10.0, 10.0), 0.0);
}
