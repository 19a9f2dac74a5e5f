/*
 * Drives KeyDetection against its own AnalysisFeed, with results written into the feed by hand
 * where the audio thread would publish them. It checks the states a session moves through. A sure
 * result is applied exactly once and switches analysis off. An unsure one runs into the time limit
 * and ends as failed. A result stamped with an earlier start's generation is ignored. A table of
 * cases then pins down isKeyAccepted, which asks more of a lone voice than of a voice over a band.
 */
#include "model/KeyAcceptance.h"
#include "model/KeyDetection.h"
#include "support/DetectionToItsEnd.h"
#include "support/SureKeyResult.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lira;

namespace
{
/** A detection session on its own feed, with results written into the feed by hand. */
struct SessionRig
{
    AnalysisFeed feed;
    std::vector<int> applied;
    // Every key handed to the apply callback is recorded, so tests can check both which key was
    // applied and how often; feed is declared first, so it already exists when detection is built
    // from it.
    KeyDetection detection { feed, [this] (int key) { applied.push_back (key); } };

    /** A result as the detector would publish it for the current start. */
    void publish (KeyResult result)
    {
        // Stamping the result with the feed's current generation marks it as an answer to the
        // latest start(), which is what lets the stale-result test tell old answers from new ones.
        result.generation = feed.keyDetectGeneration.load();
        ASSERT_TRUE (feed.keyResult.tryPublish (result));
    }
};

// The helper's second argument is 0 here; the first test asserts that such a result passes
// isKeyAccepted before relying on it.
KeyResult sure (int key) { return test::sureKeyResult (key, 0); }
} // namespace

TEST (KeyDetection, ASureResultIsAppliedOnceAndEndsTheListening)
{
    ASSERT_TRUE (isKeyAccepted (sure (21)));
    SessionRig rig;
    rig.detection.start();
    EXPECT_TRUE (rig.feed.keyDetectActive.load());
    // After start() both flags are checked: analysis is switched on and a reset is requested.
    EXPECT_TRUE (rig.feed.keyDetectResetRequest.load());

    rig.publish (sure (21));
    rig.detection.tick (0.05);
    EXPECT_EQ (rig.applied, std::vector<int> { 21 });
    EXPECT_EQ (rig.detection.getState(), KeyDetection::State::detected);
    EXPECT_FALSE (rig.feed.keyDetectActive.load()) << "the audio thread stops analysing";

    // A tick after detection must not apply the key again, and getSecondsSinceEnd counts only time
    // after the end: this one tick gives 0.05.
    rig.detection.tick (0.05);
    EXPECT_EQ (rig.applied.size(), 1u);
    EXPECT_NEAR (rig.detection.getSecondsSinceEnd(), 0.05, 1e-12);
}

TEST (KeyDetection, NothingSureGivesUpAfterTheTimeLimit)
{
    SessionRig rig;
    rig.detection.start();
    KeyResult unsure;
    unsure.key = 3;
    unsure.confidence = 0.2f;
    unsure.secondsListened = 2.0f;
    ASSERT_FALSE (isKeyAccepted (unsure));
    rig.publish (unsure);

    // 449 ticks of 0.1 s reach 44.9 s, and the session must still be listening; 3 more reach 45.2
    // s and it must have failed, so the limit lies between the two.
    for (int n = 0; n < 449; ++n)
        rig.detection.tick (0.1);
    EXPECT_TRUE (rig.detection.isListening());
    // While listening, getLatest reports the unsure result even though it is never applied.
    EXPECT_EQ (rig.detection.getLatest().key, 3);

    for (int n = 0; n < 3; ++n)
        rig.detection.tick (0.1);
    EXPECT_EQ (rig.detection.getState(), KeyDetection::State::failed);
    EXPECT_FALSE (rig.feed.keyDetectActive.load());
    EXPECT_TRUE (rig.applied.empty());
}

TEST (KeyDetection, AResultFromBeforeTheStartIsNeverAccepted)
{
    SessionRig rig;
    rig.detection.start();
    rig.publish (sure (4));
    rig.detection.tick (0.05);
    ASSERT_EQ (rig.applied, std::vector<int> { 4 });

    // Pressed again at once: the feed still holds the sure answer of the last start, and the audio
    // thread has not reset the detector yet.
    rig.detection.start();
    // 20 ticks of 0.05 s give a full second in which the leftover sure result must still not be
    // taken.
    for (int n = 0; n < 20; ++n)
        rig.detection.tick (0.05);
    EXPECT_TRUE (rig.detection.isListening());
    EXPECT_EQ (rig.applied.size(), 1u);
    // Key -1 shows the stale result is not even reported as the latest, let alone applied.
    EXPECT_EQ (rig.detection.getLatest().key, -1);

    // cancel() ends the session as idle rather than failed, and also switches analysis off.
    rig.detection.cancel();
    EXPECT_FALSE (rig.feed.keyDetectActive.load());
    EXPECT_EQ (rig.detection.getState(), KeyDetection::State::idle);
}

TEST (KeyDetection, RunsToAnAppliedKeyWithNoEditorAndThenStopsAnalysing)
{
    // A factory that returns nullptr runs the whole detection with no editor present.
    test::expectDetectionRunsToItsEnd ([] (LiraProcessor&) { return nullptr; });
}

TEST (KeyAcceptance, DemandsMoreOfALoneVoiceThanOfABand)
{
    enum Heard { band, voice, undecided };
    struct Case
    {
        const char* what;
        Heard heard;
        int key;
        float listened, confidence, margin, stable;
        bool accepted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Reading across: with the same confidence, margin and stability, a band at 3.2 s passes but
    // at 2.5 s fails, and a voice at 3.2 s fails. A margin of 0.05, a best key stable for only 0.5
    // s, a key of -1 or 24, or a NaN confidence each lead to rejection.
    const Case cases[] {
        { "chords settle the key within seconds", band, 21, 3.2f, 0.3f, 0.2f, 2.0f, true },
        { "too early even over a band", band, 21, 2.5f, 0.3f, 0.4f, 2.0f, false },
        { "two keys neck and neck", band, 21, 8.0f, 0.8f, 0.05f, 6.0f, false },
        { "a best key that just changed", band, 21, 8.0f, 0.8f, 0.3f, 0.5f, false },
        { "a lone voice clearly ahead for a while", voice, 9, 9.0f, 0.8f, 0.25f, 3.0f, true },
        { "a lone voice with its relative key close", voice, 9, 15.0f, 0.85f, 0.12f, 10.0f, false },
        { "a lone voice, band-fast", voice, 9, 3.2f, 0.8f, 0.3f, 2.0f, false },
        { "a lone voice that fits no key well", voice, 9, 12.0f, 0.6f, 0.3f, 8.0f, false },
        { "not yet known what is heard", undecided, 9, 20.0f, 0.95f, 0.5f, 15.0f, false },
        { "no key", band, -1, 20.0f, 0.95f, 0.5f, 15.0f, false },
        { "a key past the last", band, 24, 20.0f, 0.95f, 0.5f, 15.0f, false },
        { "NaN evidence", voice, 9, 20.0f, nan, 0.5f, 15.0f, false },
    };
    for (const auto& c : cases)
    {
        KeyResult r;
        r.key = c.key;
        r.secondsListened = c.listened;
        r.confidence = c.confidence;
        r.margin = c.margin;
        r.stableSeconds = c.stable;
        r.accompanied = c.heard == band;
        r.soloVoice = c.heard == voice;
        EXPECT_EQ (isKeyAccepted (r), c.accepted) << c.what;
    }
}
