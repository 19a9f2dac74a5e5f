#include "engine/LiraProcessor.h"
#include "panel/Content.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
/** A processor that is never prepared, so the analysis feed holds whatever a test writes into it. */
struct TickFixture : public ::testing::Test
{
    LiraProcessor processor;
    lui::Content content { processor };

    float parameter (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    void startListening (lira::KeyResult result)
    {
        ASSERT_TRUE (processor.feed.keyResult.tryPublish (result));
        processor.feed.keyDetectActive.store (true);
    }
};
} // namespace

TEST_F (TickFixture, InitialStateAndAZeroStepThatStillSmooths)
{
    EXPECT_EQ (content.getOrbitPhase(), (std::array<float, 4> { 0.6f, 2.3f, 4.0f, 5.7f }));
    EXPECT_FLOAT_EQ (content.getTraceCentre(), 64.0f);
    EXPECT_EQ (content.getHoverId(), -1);
    EXPECT_EQ (content.getWidth(), 1600);
    EXPECT_EQ (content.getHeight(), 1000);
    EXPECT_TRUE (content.isOpaque());

    processor.feed.inputLevel.store (0.2f);
    processor.feed.voiceLevel[1].store (0.1f);
    processor.feed.keyDetectActive.store (true);
    content.tick (0.0);

    EXPECT_EQ (content.getClockSeconds(), 0.0);
    EXPECT_EQ (content.getOrbitPhase(), (std::array<float, 4> { 0.6f, 2.3f, 4.0f, 5.7f }));
    EXPECT_EQ (content.getKeyListenSeconds(), 0.0);
    EXPECT_FLOAT_EQ (content.getLevelHistory()[0], 0.2f);
    EXPECT_EQ (content.getLevelHistoryWrite(), 1);
    EXPECT_FLOAT_EQ (content.getInputGlow(), 0.6f * 0.25f);        // clamp (0.2 x 3) = 0.6, a quarter of the way
    EXPECT_FLOAT_EQ (content.getVoiceGlow()[1], 0.4f * 0.3f);      // clamp (0.1 x 4) = 0.4, 30 % of the way
    EXPECT_FLOAT_EQ (content.getVoiceGlow()[0], 0.0f);

    // Loud input saturates the glow at 1.
    processor.feed.inputLevel.store (5.0f);
    for (int n = 0; n < 100; ++n)
        content.tick (0.0);
    EXPECT_NEAR (content.getInputGlow(), 1.0f, 1.0e-5f);
}

TEST_F (TickFixture, LevelHistoryWrapsAfterOneHundredAndTwentyTicks)
{
    for (int n = 0; n < 120; ++n)
    {
        processor.feed.inputLevel.store ((float) n + 1.0f);
        content.tick (1.0 / 30.0);
    }
    EXPECT_EQ (content.getLevelHistoryWrite(), 0);
    for (int n = 0; n < 120; ++n)
        EXPECT_FLOAT_EQ (content.getLevelHistory()[(size_t) n], (float) n + 1.0f);

    processor.feed.inputLevel.store (-7.0f);
    content.tick (1.0 / 30.0);
    EXPECT_EQ (content.getLevelHistoryWrite(), 1);
    EXPECT_FLOAT_EQ (content.getLevelHistory()[0], -7.0f);
    EXPECT_NEAR (content.getClockSeconds(), 121.0 / 30.0, 1.0e-9);
}

TEST_F (TickFixture, OrbitsTurnAtTheirSpeedsAndDirectionsWithoutWrapping)
{
    // Defaults: voices I and II on, III and IV off.
    processor.setParameterValue ("v2_on", 1.0f);
    processor.setParameterValue ("v1_on", 0.0f);
    const auto start = content.getOrbitPhase();
    for (int n = 0; n < 100; ++n)
        content.tick (0.1);   // ten seconds

    const std::array<float, 4> expectedRate { 0.32f, -0.06f, 0.46f, -0.06f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (content.getOrbitPhase()[i] - start[i], 10.0f * expectedRate[i], 5.0e-3f) << i;

    processor.setParameterValue ("v3_on", 1.0f);
    for (int n = 0; n < 100; ++n)
        content.tick (0.1);
    EXPECT_NEAR (content.getOrbitPhase()[3] - start[3], -0.6f - 5.3f, 5.0e-3f);  // -0.53 rad/s, never wrapped
    EXPECT_NEAR (content.getOrbitPhase()[0] - start[0], 6.4f, 5.0e-3f);         // beyond 2 pi, still unwrapped
}

TEST_F (TickFixture, KeyHandOffNeedsConfidenceAboveFiftyFiveAndMoreThanFiveSeconds)
{
    struct Case { float confidence; float seconds; bool accepted; };
    const Case cases[] { { 0.55f, 6.0f, false }, { 0.9f, 5.0f, false }, { 0.56f, 5.1f, true }, { 0.99f, 20.0f, true } };
    for (const auto& c : cases)
    {
        processor.setParameterValue ("root", 2.0f);
        startListening ({ 21, c.confidence, c.seconds });
        content.tick (0.1);
        EXPECT_EQ (processor.feed.keyDetectActive.load(), ! c.accepted) << c.confidence << " " << c.seconds;
        EXPECT_EQ (parameter ("root"), c.accepted ? 9.0f : 2.0f);
        processor.feed.keyDetectActive.store (false);
    }

    // No key at all is never accepted, whatever the confidence.
    startListening ({ -1, 1.0f, 30.0f });
    content.tick (0.1);
    EXPECT_TRUE (processor.feed.keyDetectActive.load());
}

TEST_F (TickFixture, DetectedKeySetsRootScaleAndLeavesChordModeOnly)
{
    struct Case { int key; float mode; float root; float scale; float modeAfter; };
    const Case cases[] { { 21, 0.0f, 9.0f, 1.0f, 0.0f },   // A minor
                         { 4, 0.0f, 4.0f, 0.0f, 0.0f },    // E major
                         { 12, 1.0f, 0.0f, 1.0f, 1.0f },   // MIDI mode is kept
                         { 7, 2.0f, 7.0f, 0.0f, 0.0f } };  // chord mode gives way to scale mode
    for (const auto& c : cases)
    {
        processor.setParameterValue ("mode", c.mode);
        processor.setParameterValue ("scale", 5.0f);
        startListening ({ c.key, 0.8f, 6.0f });
        content.tick (0.05);
        EXPECT_EQ (parameter ("root"), c.root) << c.key;
        EXPECT_EQ (parameter ("scale"), c.scale) << c.key;
        EXPECT_EQ (parameter ("mode"), c.modeAfter) << c.key;
        EXPECT_FALSE (processor.feed.keyDetectActive.load());
        EXPECT_NEAR (content.getDetectedUntil(), content.getClockSeconds() + 3.0, 1.0e-9);
    }
}

TEST_F (TickFixture, ListeningGivesUpAfterFortyFiveSecondsOfTickTime)
{
    startListening ({ 3, 0.2f, 40.0f });

    // An editor whose timer is paused hands zero steps: the limit does not come closer.
    for (int n = 0; n < 1000; ++n)
        content.tick (0.0);
    EXPECT_TRUE (processor.feed.keyDetectActive.load());
    EXPECT_EQ (content.getKeyListenSeconds(), 0.0);

    for (int n = 0; n < 440; ++n)
        content.tick (0.1);
    EXPECT_TRUE (processor.feed.keyDetectActive.load());
    EXPECT_LT (content.getFailedUntil(), 0.0);

    for (int n = 0; n < 20 && processor.feed.keyDetectActive.load(); ++n)
        content.tick (0.1);
    EXPECT_FALSE (processor.feed.keyDetectActive.load());
    EXPECT_GT (content.getKeyListenSeconds(), 45.0);
    EXPECT_LT (content.getKeyListenSeconds(), 45.2);
    EXPECT_NEAR (content.getFailedUntil(), content.getClockSeconds() + 3.0, 1.0e-9);
    EXPECT_LT (content.getDetectedUntil(), 0.0);
    EXPECT_EQ (parameter ("root"), 9.0f);   // the default key is untouched

    // Idle again: ticks no longer count listening time.
    const double listened = content.getKeyListenSeconds();
    content.tick (0.1);
    EXPECT_EQ (content.getKeyListenSeconds(), listened);
}
