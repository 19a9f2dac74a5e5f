/*
 * Drives Content::tick on a processor that is never prepared, writing values straight into its
 * analysis feed and reading back the panel's animation state. The tests cover the initial values
 * and the glow smoothing, which advances even on a zero time step. They also cover the 120-slot
 * level history ring and its write index, and the orbit phases, which turn at per-voice rates and
 * are accumulated without wrapping.
 */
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
    // Members are constructed in declaration order, so the processor exists before content is
    // built from it.
    LiraProcessor processor;
    lui::Content content { processor };

    float parameter (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
};
} // namespace

TEST_F (TickFixture, InitialStateAndAZeroStepThatStillSmooths)
{
    // The four starting phases are spread apart rather than zero.
    EXPECT_EQ (content.getOrbitPhase(), (std::array<float, 4> { 0.6f, 2.3f, 4.0f, 5.7f }));
    EXPECT_FLOAT_EQ (content.getTraceCentre(), 64.0f);
    EXPECT_EQ (content.getHoverId(), -1);
    EXPECT_EQ (content.getWidth(), 1600);
    EXPECT_EQ (content.getHeight(), 1000);
    EXPECT_TRUE (content.isOpaque());

    processor.feed.inputLevel.store (0.2f);
    processor.feed.voiceLevel[1].store (0.1f);
    // A zero-length tick leaves the clock and orbits still but still records history and moves the
    // glows.
    content.tick (0.0);

    EXPECT_EQ (content.getClockSeconds(), 0.0);
    EXPECT_EQ (content.getOrbitPhase(), (std::array<float, 4> { 0.6f, 2.3f, 4.0f, 5.7f }));
    EXPECT_FLOAT_EQ (content.getLevelHistory()[0], 0.2f);
    EXPECT_EQ (content.getLevelHistoryWrite(), 1);
    EXPECT_FLOAT_EQ (content.getInputGlow(), 0.6f * 0.25f);        // clamp (0.2 x 3) = 0.6, a quarter of the way
    EXPECT_FLOAT_EQ (content.getVoiceGlow()[1], 0.4f * 0.3f);      // clamp (0.1 x 4) = 0.4, 30 % of the way
    EXPECT_FLOAT_EQ (content.getVoiceGlow()[0], 0.0f);

    // Loud input saturates the glow at 1.
    processor.feed.inputLevel.store (5.0f);
    // Each tick closes a quarter of the gap to the clamped target of 1. After 100 ticks the
    // starting gap of 0.85 shrinks by 0.75^100, about 3e-13.
    for (int n = 0; n < 100; ++n)
        content.tick (0.0);
    EXPECT_NEAR (content.getInputGlow(), 1.0f, 1.0e-5f);
}

TEST_F (TickFixture, LevelHistoryWrapsAfterOneHundredAndTwentyTicks)
{
    // The 120 ticks fill each slot once with 1 to 120, so the write index wraps back to 0.
    for (int n = 0; n < 120; ++n)
    {
        processor.feed.inputLevel.store ((float) n + 1.0f);
        content.tick (1.0 / 30.0);
    }
    EXPECT_EQ (content.getLevelHistoryWrite(), 0);
    for (int n = 0; n < 120; ++n)
        EXPECT_FLOAT_EQ (content.getLevelHistory()[(size_t) n], (float) n + 1.0f);

    // The 121st tick overwrites slot 0. The negative value is stored as it is.
    processor.feed.inputLevel.store (-7.0f);
    content.tick (1.0 / 30.0);
    EXPECT_EQ (content.getLevelHistoryWrite(), 1);
    EXPECT_FLOAT_EQ (content.getLevelHistory()[0], -7.0f);
    // The clock is the sum of all 121 steps of 1/30 s.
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

    // The sign of each rate gives its direction. Voices II and IV are off here and share the drift
    // of -0.06 rad/s.
    const std::array<float, 4> expectedRate { 0.32f, -0.06f, 0.46f, -0.06f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (content.getOrbitPhase()[i] - start[i], 10.0f * expectedRate[i], 5.0e-3f) << i;

    processor.setParameterValue ("v3_on", 1.0f);
    for (int n = 0; n < 100; ++n)
        content.tick (0.1);
    // Voice IV drifted at -0.06 for ten seconds, then turned at -0.53 for ten: -0.6 - 5.3.
    EXPECT_NEAR (content.getOrbitPhase()[3] - start[3], -0.6f - 5.3f, 5.0e-3f);  // -0.53 rad/s, never wrapped
    // 0.32 rad/s over twenty seconds gives 6.4, past 2π ≈ 6.283, which shows the phase is never
    // wrapped.
    EXPECT_NEAR (content.getOrbitPhase()[0] - start[0], 6.4f, 5.0e-3f);         // beyond 2 pi, still unwrapped
}
