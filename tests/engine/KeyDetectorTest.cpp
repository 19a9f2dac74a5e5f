/*
 * Exercises key detection at three levels: the scoring functions alone (templates, relative-key
 * choice, chord weights, triad recognition), a KeyDetector fed sample by sample through
 * DetectorRig, and the full processor through its feed flags. After each spectral frame the rig
 * checks that the result is plausible and passes the elapsed time to a callback. Tests use this to
 * watch anchoring, tuning, listened seconds and the solo-voice flag develop. Results reach readers
 * through SharedKeyResult, which tests read to see what has been published and when.
 * publishedFrames feeds host-sized blocks to compare frame work done at once with work spread over
 * later blocks.
 */
#include "support/KeyPieces.h"

#include "engine/KeyDetector.h"
#include "engine/KeyScoring.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace lira::test
{
namespace
{
    bool operator== (const KeyResult& a, const KeyResult& b)
    {
        // Compares only key, confidence and listened seconds; sameInEveryField below checks the
        // rest.
        return a.key == b.key && a.confidence == b.confidence && a.secondsListened == b.secondsListened;
    }

    void expectPlausible (const KeyResult& r)
    {
        // -1 means no key yet; 0..11 are major keys and 12..23 minor keys.
        EXPECT_GE (r.key, -1);
        EXPECT_LE (r.key, 23);
        EXPECT_GE (r.confidence, 0.0f);
        EXPECT_LE (r.confidence, 0.99f);
        // Confidence has to be earned by listening: 4.4 s of signal before it can pass 0.55.
        EXPECT_LE (r.confidence, r.secondsListened * 0.125f);
    }

    /** A detector on its own, fed audio while a callback looks at it after every spectral frame. */
    struct DetectorRig
    {
        SharedKeyResult shared;
        // detector keeps a reference to shared, so shared must be declared first and is therefore
        // constructed first.
        KeyDetector detector { shared };
        // Input samples since construction, or since a test sets it back to zero; used to find
        // frame boundaries.
        int64_t pushed = 0;

        explicit DetectorRig (double sampleRate) { detector.prepare (sampleRate); }

        // At 48 kHz the decimation is 4, and the frame totals below imply 4096 input samples per
        // frame, so spectrumHop is 1024 decimated samples.
        int samplesPerFrame() const { return KeyDetector::spectrumHop * detector.getDecimation(); }
        // At the 12 kHz decimated rate, 1024 / 12000 gives about 85 ms per frame.
        double frameSeconds() const { return KeyDetector::spectrumHop / detector.getDecimatedRate(); }
        // The rate is rebuilt from what the detector adopted, so callback times follow the
        // detector's own clock even when prepare was given a nonsense rate.
        double rate() const { return detector.getDecimatedRate() * detector.getDecimation(); }

        /** afterFrame gets the time (seconds since reset) at which the frame ran. */
        void push (const std::vector<float>& audio, const std::function<void (double)>& afterFrame = {})
        {
            for (float x : audio)
            {
                detector.pushSample (x);
                // Assumes frames finish exactly on multiples of samplesPerFrame from the start of
                // pushing.
                if (++pushed % samplesPerFrame() == 0)
                {
                    expectPlausible (detector.getResult());
                    if (afterFrame)
                        afterFrame ((double) pushed / rate());
                }
            }
        }
    };

    std::string keyName (int key)
    {
        static const char* names[] { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
        // Pitch class from key % 12 with a major or minor suffix: key 21 gives "Aminor" and key 6
        // gives "Gbmajor".
        return std::string (names[key % 12]) + (key >= 12 ? "minor" : "major");
    }
} // namespace

TEST (KeyDetector, SilenceAndNonFiniteInputLeaveNoResult)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (float value : { 0.0f, nan, inf, -inf })
    {
        SCOPED_TRACE (value);
        DetectorRig rig (48000.0);
        const KeyResult none {};
        // Before any audio the shared result must still be the default-constructed one.
        EXPECT_TRUE (rig.shared.read() == none);

        int frames = 0;
        rig.push (std::vector<float> (48000 * 3, value), [&] (double)
        {
            ++frames;
            EXPECT_TRUE (rig.detector.getResult() == none);
            EXPECT_TRUE (rig.shared.read() == none);
        });
        // 3 s at 48 kHz is 144000 samples; 144000 / 4096 gives 35 whole frames.
        EXPECT_EQ (frames, 35);
        // With no usable signal, the tuning estimate stays at zero cents.
        EXPECT_EQ (rig.detector.getTuningCents(), 0.0);
    }
}

TEST (KeyDetector, NonFiniteSamplesCountAsZero)
{
    auto clean = keyPiece ({ 21, 48000.0, 3.0 });
    auto dirty = clean;
    const float specials[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() };
    // Every 97th sample cycles through NaN, +inf and -inf. The clean copy gets zeros at the same
    // places, so identical results frame by frame show that non-finite samples are read as zero.
    for (size_t i = 0; i < dirty.size(); i += 97)
    {
        dirty[i] = specials[(i / 97) % 3];
        clean[i] = 0.0f;
    }

    DetectorRig a (48000.0), b (48000.0);
    std::vector<KeyResult> expected;
    a.push (clean, [&] (double) { expected.push_back (a.detector.getResult()); });
    size_t frame = 0;
    b.push (dirty, [&] (double)
    {
        ASSERT_LT (frame, expected.size());
        EXPECT_TRUE (b.detector.getResult() == expected[frame++]);
    });
    EXPECT_EQ (frame, expected.size());
    // The clean piece in key 21 must reach some key, so the comparison is not between two empty
    // results.
    EXPECT_GE (expected.back().key, 0);
}

TEST (KeyDetector, SustainedTonicTriadAnchorsAfterTwoAndAHalfSeconds)
{
    PieceOptions piece;
    piece.key = 0;
    piece.seconds = 4.0;
    piece.sustainedTonic = true;

    DetectorRig rig (48000.0);
    bool anchored = false;
    rig.push (keyPiece (piece), [&] (double)
    {
        const KeyResult& r = rig.detector.getResult();
        // The 1e-4 margin absorbs float error from summing frame durations into secondsListened.
        if (r.secondsListened < 2.5f - 1e-4f)
        {
            EXPECT_EQ (rig.detector.getAnchorChord(), -1) << "at " << r.secondsListened << " s";
        }
        else
        {
            EXPECT_EQ (rig.detector.getAnchorChord(), 0) << "at " << r.secondsListened << " s";
            anchored = true;
        }
    });
    EXPECT_TRUE (anchored);
    EXPECT_EQ (rig.detector.getResult().key, 0);
    EXPECT_EQ (rig.shared.read().key, 0);
}

namespace
{
    struct TuningTrace
    {
        // final also serves as the previous frame's tuning and starts at the detector's initial 0.
        // highest starts below the ±50 range, so the first frame replaces it.
        double final = 0.0, largestStep = 0.0, highest = -100.0;
    };

    /** Listens and checks after every frame that the tuning moves at most 2 cents and stays within a
        quarter tone of A = 440 Hz. */
    TuningTrace followTuning (DetectorRig& rig, const std::vector<float>& audio)
    {
        TuningTrace trace;
        rig.push (audio, [&] (double t)
        {
            const double tuning = rig.detector.getTuningCents();
            // The first step is measured from zero, the tuning after reset.
            const double step = std::abs (tuning - trace.final);
            EXPECT_LE (step, 2.0 + 1e-9) << "at " << t;
            EXPECT_LE (std::abs (tuning), 50.0) << "at " << t;
            trace.largestStep = std::max (trace.largestStep, step);
            trace.highest = std::max (trace.highest, tuning);
            trace.final = tuning;
        });
        return trace;
    }

    std::vector<float> sineChord (std::initializer_list<double> notes, double cents, double sampleRate, double seconds)
    {
        // Four notes at 0.15 each can sum to at most 0.6, so the chord never clips.
        std::vector<float> out ((size_t) (seconds * sampleRate), 0.0f);
        for (double note : notes)
        {
            // cents / 100 is a fractional MIDI shift, so every note is detuned by the same amount.
            const auto s = sine (noteToHz (note + cents / 100.0), sampleRate, (int) out.size(), 0.15f);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] += s[i];
        }
        return out;
    }
} // namespace

TEST (KeyDetector, TuningFollowsDetunedMaterialAtMostTwoCentsPerFrame)
{
    const std::initializer_list<double> cMajor { 48.0, 60.0, 64.0, 67.0 };
    for (double cents : { 30.0, -30.0 })
    {
        SCOPED_TRACE (cents);
        {
            // Pure tones leave no doubt about the tuning: each frame closes 5 % of the remaining gap.
            DetectorRig rig (48000.0);
            const auto trace = followTuning (rig, sineChord (cMajor, cents, 48000.0, 4.0));
            // Frame count comes from listened seconds, because the expected value counts only
            // frames that moved the estimate. For example, 46 frames at 30 cents give 30 × (1 −
            // 0.95^46) ≈ 27.2 cents.
            const double frames = std::round (rig.detector.getResult().secondsListened / rig.frameSeconds());
            EXPECT_NEAR (trace.final, cents * (1.0 - std::pow (0.95, frames)), 0.5);
        }
        {
            // Overtones sit a little off the tempered grid (the fifth harmonic 14 cents flat), which
            // pulls the estimate of a real piece a few cents aside; the key must still come out right.
            PieceOptions piece;
            piece.key = 7;
            piece.seconds = 5.0;
            piece.detuneCents = cents;
            DetectorRig rig (48000.0);
            const auto trace = followTuning (rig, keyPiece (piece));
            // The final estimate must share the detune's sign and lie between 70 % and 110 % of
            // it.
            EXPECT_GT (trace.final / cents, 0.7);
            EXPECT_LT (trace.final / cents, 1.1);
            EXPECT_EQ (rig.detector.getResult().key, 7) << keyName (rig.detector.getResult().key);
        }
    }

    // Tones 45 cents sharp pull harder than the per-frame limit; then tones 65 cents sharp (nearer the
    // next semitone's -35) keep pulling upwards until the quarter-tone limit holds the tuning.
    DetectorRig rig (48000.0);
    auto audio = sineChord (cMajor, 45.0, 48000.0, 3.0);
    const auto sharper = sineChord (cMajor, 65.0, 48000.0, 3.0);
    audio.insert (audio.end(), sharper.begin(), sharper.end());
    const auto trace = followTuning (rig, audio);
    // 5 % of a 45-cent gap is 2.25 cents, more than the 2-cent cap, so the first step is held to
    // exactly 2.
    EXPECT_DOUBLE_EQ (trace.largestStep, 2.0);
    // Exact equality shows that 50 cents is a hard clamp: the 65-cent tones keep pulling, and the
    // estimate stops at the limit instead of overshooting.
    EXPECT_DOUBLE_EQ (trace.highest, 50.0);
    EXPECT_DOUBLE_EQ (trace.final, 50.0);
}

TEST (KeyDetector, WorksAtOtherRatesAndFallsBackOnNonsense)
{
    const std::initializer_list<double> cMajor { 48.0, 60.0, 64.0, 67.0 };
    struct Case
    {
        double announced, played;
        int decimation;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each real rate decimates to about 11–12 kHz: 22050 / 2, 48000 / 4, 96000 / 8 and 192000 /
    // 16. Zero, negative, NaN, infinite and 10 Hz rates fall back to decimation 4, so those cases
    // play their audio at 48 kHz.
    const Case cases[] { { 22050.0, 22050.0, 2 }, { 96000.0, 96000.0, 8 }, { 192000.0, 192000.0, 16 },
                         { 0.0, 48000.0, 4 }, { -44100.0, 48000.0, 4 }, { nan, 48000.0, 4 }, { inf, 48000.0, 4 }, { 10.0, 48000.0, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.announced);
        DetectorRig rig (c.announced);
        EXPECT_EQ (rig.detector.getDecimation(), c.decimation);
        // No callback is given; the rig still checks plausibility after every frame.
        rig.push (sineChord (cMajor, 0.0, c.played, 3.0));
        EXPECT_EQ (rig.detector.getResult().key, 0);
        // Anchor chord 0 is the C major triad that opens the material.
        EXPECT_EQ (rig.detector.getAnchorChord(), 0);
    }
}

TEST (KeyDetector, AbsurdlyLoudBurstOnlySpoilsItsOwnFrames)
{
    DetectorRig rig (48000.0);
    // 480 samples (10 ms) of alternating ± float max, a full-scale tone at the Nyquist frequency
    // whose squares overflow any float sum.
    std::vector<float> audio (480, 0.0f);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();
    const auto chord = sineChord ({ 48.0, 60.0, 64.0, 67.0 }, 0.0, 48000.0, 4.0);
    audio.insert (audio.end(), chord.begin(), chord.end());

    rig.push (audio);
    EXPECT_EQ (rig.detector.getResult().key, 0);
    EXPECT_TRUE (std::isfinite (rig.detector.getTuningCents()));
    // After the burst, the key and a confidence above 0.3 must still come back within the 4 s
    // chord.
    EXPECT_GT (rig.detector.getResult().confidence, 0.3f);
}

TEST (KeyDetector, SoloVoiceNeedsPitchedMaterialWithoutBass)
{
    std::vector<float> noise ((size_t) (48000 * 5));
    uint32_t seed = 12345;
    for (auto& x : noise)
    {
        // A linear congruential generator with a fixed seed makes the noise the same on every run.
        // The top 24 bits scaled by 2^-24 give [0, 1), which becomes [-0.1, 0.1).
        seed = seed * 1664525u + 1013904223u;
        x = 0.2f * ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }
    PieceOptions voice;
    voice.key = 9;
    voice.seconds = 5.0;
    voice.band = false;
    auto withBass = keyPiece (voice);
    const auto bass = sine (noteToHz (33.0), 48000.0, (int) withBass.size(), 0.3f); // A1, 55 Hz
    for (size_t i = 0; i < withBass.size(); ++i)
        withBass[i] += bass[i];

    struct Case
    {
        const char* what;
        std::vector<float> audio;
        bool solo;
    };
    // Solo voice needs pitched material with no low bass: the bass case has pitch but a low note
    // underneath, and the noise has no pitch.
    const Case cases[] { { "a singer alone", keyPiece (voice), true },
                         { "a singer over a low bass", withBass, false },
                         { "breath noise", noise, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DetectorRig rig (48000.0);
        // 200 × 256 / 12000 is about 4.27 s, so in 5 s of audio only the last 0.7 s may report a
        // solo voice.
        rig.push (c.audio, [&] (double t)
        {
            // 200 pitch frames of 256 decimated samples must be in before the rule applies.
            if (t < 200 * 256 / 12000.0)
            {
                EXPECT_FALSE (rig.detector.isSoloVoice()) << "at " << t;
            }
        });
        EXPECT_EQ (rig.detector.isSoloVoice(), c.solo);
    }
}

TEST (KeyDetector, SecondsListenedCountsOnlyFramesWithSignal)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        DetectorRig rig (rate);
        // Converts seconds to a sample count at this rate.
        const auto seconds = [rate] (double s) { return (int) (s * rate); };

        // silence 1 s, tone 2 s, silence 2 s, tone 1 s
        std::vector<float> audio = silence (seconds (1.0));
        for (const auto& part : { sungTone (220.0, rate, seconds (2.0)), silence (seconds (2.0)), sungTone (330.0, rate, seconds (1.0)) })
            audio.insert (audio.end(), part.begin(), part.end());

        const double frame = rig.frameSeconds();
        double previous = 0.0;
        int counted = 0;
        rig.push (audio, [&] (double t)
        {
            const double listened = rig.detector.getResult().secondsListened;
            const double step = listened - previous;
            previous = listened;

            // Each frame must add either a whole frame length or nothing; no partial credit.
            EXPECT_TRUE (std::abs (step) < 1e-4 || std::abs (step - frame) < 1e-4) << "step " << step << " at " << t;
            // Tallies the frames that added time, so the final total can be checked against their
            // count.
            counted += step > frame * 0.5 ? 1 : 0;

            const bool silentRing = t < 1.0 || (t > 3.9 && t < 5.0);   // the 8192-sample ring has drained
            // Times close to each transition are left unchecked, while the ring is part filled or
            // draining.
            const bool filledRing = (t > 1.3 && t < 3.0) || t > 5.3;
            if (silentRing)
            {
                EXPECT_EQ (step, 0.0) << "at " << t;
            }
            if (filledRing)
            {
                EXPECT_NEAR (step, frame, 1e-4) << "at " << t;
            }
        });
        // The listened total must equal counted frames times the frame length, with no drift from
        // summing.
        EXPECT_NEAR (previous, counted * frame, 1e-3);
    }
}

TEST (KeyDetector, HeldLockOnlyDelaysPublication)
{
    DetectorRig rig (48000.0);
    const KeyResult none {};

    // A nonzero lock word stands for a reader still holding the lock. The detector must keep
    // listening without publishing and without waiting for it.
    rig.shared.lockWord().store (1); // the editor is in the middle of a copy, for a long time
    int frames = 0;
    rig.push (keyPiece ({ 0, 48000.0, 3.0 }), [&] (double) { ++frames; });
    ASSERT_GT (rig.detector.getResult().secondsListened, 2.0f);
    rig.shared.lockWord().store (0);

    EXPECT_TRUE (rig.shared.read() == none) << "nothing could be published while the lock was held";
    // After the lock is released, one more frame is enough to publish the current result.
    rig.push (silence (rig.samplesPerFrame()));
    EXPECT_TRUE (rig.shared.read() == rig.detector.getResult());
    EXPECT_GE (rig.shared.read().key, 0);
}

TEST (KeyDetector, ResetForgetsEverything)
{
    PieceOptions piece;
    piece.key = 12;
    piece.seconds = 3.0;
    piece.detuneCents = 40.0;
    DetectorRig rig (48000.0);
    rig.push (keyPiece (piece));
    // These guards make sure there is state to forget: an anchor chord and, because of the 40-cent
    // detune, a nonzero tuning.
    ASSERT_GE (rig.detector.getAnchorChord(), 0);
    ASSERT_NE (rig.detector.getTuningCents(), 0.0);

    rig.detector.reset();
    EXPECT_TRUE (rig.shared.read() == KeyResult {});
    EXPECT_EQ (rig.detector.getAnchorChord(), -1);
    EXPECT_EQ (rig.detector.getTuningCents(), 0.0);

    // Nothing of the old material may leak into the next listening.
    rig.pushed = 0;
    rig.push (silence (48000 * 2), [&] (double) { EXPECT_TRUE (rig.detector.getResult() == KeyResult {}); });
}

namespace
{
    bool sameInEveryField (const KeyResult& a, const KeyResult& b)
    {
        // Unlike operator== above, this compares every field, including the generation counter.
        return a.key == b.key && a.confidence == b.confidence && a.secondsListened == b.secondsListened
               && a.runnerUp == b.runnerUp && a.margin == b.margin && a.stableSeconds == b.stableSeconds
               && a.soloVoice == b.soloVoice && a.accompanied == b.accompanied && a.chordWeight == b.chordWeight
               && a.accompaniment == b.accompaniment && a.generation == b.generation;
    }

    struct PublishedFrame
    {
        int64_t sample; // the end of the block after which the result was out
        KeyResult result;
    };

    /** Every spectral frame's result, fed in blocks of blockSize with the frame's work in steps
        samplesPerStep decimated samples apart. */
    std::vector<PublishedFrame> publishedFrames (const std::vector<float>& audio, int samplesPerStep, int blockSize)
    {
        SharedKeyResult shared;
        KeyDetector detector (shared);
        detector.prepare (48000.0);
        // 0 steps means each frame's work is done at once; larger values spread it over that many
        // decimated samples per step.
        detector.setSamplesPerFrameStep (samplesPerStep);

        std::vector<PublishedFrame> frames;
        for (size_t start = 0; start < audio.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, audio.size() - start);
            // A frame counts as published when getFramesFinished grows after a block.
            detector.push (audio.data() + start, n);
            if (detector.getFramesFinished() > (int64_t) frames.size())
            {
                EXPECT_EQ (detector.getFramesFinished(), (int64_t) frames.size() + 1) << "one frame per block at most";
                // Records the sample position at the end of the block in which the result
                // appeared.
                frames.push_back ({ (int64_t) (start + (size_t) n), detector.getResult() });
                EXPECT_TRUE (sameInEveryField (shared.read(), detector.getResult()));
            }
        }
        return frames;
    }
} // namespace

// The same signal through a detector that does each spectral frame at once, as it always used to, and
// through detectors that spread the work over the blocks after the frame: the same results, frame by
// frame, each published within a bounded time. Blocks of 512 samples or more finish a frame in the
// block that completes it, so a host reading results between such blocks sees no change at all.
TEST (KeyDetector, FrameWorkSpreadOverBlocksPublishesTheSameResults)
{
    PieceOptions alone;
    alone.key = 16;
    alone.band = false;
    // 1 s of silence, then a solo voice in key 16, 30000 samples of silence, and 8 s with the band
    // in key 9.
    auto audio = silence (48000);
    for (const auto& piece : { keyPiece (alone), silence (30000), keyPiece ({ 9, 48000.0, 8.0 }) })
        audio.insert (audio.end(), piece.begin(), piece.end());

    // Silent frames, a lone voice and a band all come up.
    const auto atOnce = publishedFrames (audio, 0, 1);
    // Doing the work at once gives exactly one frame per 4096 samples of audio.
    ASSERT_EQ (atOnce.size(), audio.size() / (KeyDetector::spectrumHop * 4));
    EXPECT_EQ (atOnce.front().result.key, -1);
    EXPECT_TRUE (std::any_of (atOnce.begin(), atOnce.end(), [] (const auto& f) { return f.result.soloVoice && f.result.key == 16; }));
    EXPECT_EQ (atOnce.back().result.key, 9);
    EXPECT_FALSE (atOnce.back().result.soloVoice);

    // Fourteen steps, 9 decimated samples (36 samples) apart: a step in every block of 64 samples, in
    // every other block of 32. Frames end on multiples of 4096 samples, so blocks of 512 publish them at once.
    struct Case
    {
        int samplesPerStep, blockSize;
        int64_t mostDelay; // samples after the frame's last sample
    };
    const int step = KeyDetector::defaultSamplesPerFrameStep;
    const int64_t nextPitchFrame = KeyDetector::pitchHop * 4;
    // Worked bounds: 14 steps × 36 samples = 504 for single-sample blocks. With blocks of 32 a
    // step lands only in every other block, so 28 × 32 = 896. Blocks of 64 give 14 × 64 = 896.
    // Blocks of 512 end on frame boundaries, so the delay is 0. Blocks of 3000 publish by the end
    // of the block that holds the frame's end, at most 2999 samples later. 200 decimated samples a
    // step would take 14 × 800 = 11200 samples, so the next pitch frame sets the bound.
    const Case cases[] { { step, 1, 14 * 36 },
                         { step, 32, 28 * 32 },
                         { step, 64, 14 * 64 },
                         { step, 512, 0 },
                         { step, 3000, 2999 },
                         { 200, 64, nextPitchFrame } }; // so far apart that the next pitch frame has to finish it
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.samplesPerStep << " samples a step, blocks of " << c.blockSize);
        const auto spread = publishedFrames (audio, c.samplesPerStep, c.blockSize);
        // A spread run may lose the final frame if its work has not finished when the audio ends.
        ASSERT_GE (spread.size() + 1, atOnce.size());
        for (size_t f = 0; f < spread.size(); ++f)
        {
            ASSERT_TRUE (sameInEveryField (spread[f].result, atOnce[f].result)) << "frame " << f;
            const int64_t delay = spread[f].sample - atOnce[f].sample;
            // Spreading may only delay a frame, never publish it before the at-once run.
            ASSERT_GE (delay, 0) << "frame " << f;
            ASSERT_LE (delay, c.mostDelay) << "frame " << f;
        }
    }
}

TEST (KeyChoice, RelativeSwapNeedsCloseScoresAndTheOpeningChord)
{
    struct Case
    {
        const char* what;
        int best;
        double bestScore;
        int second;
        double secondScore;
        int anchor;
        int expectedKey;
    };
    const Case cases[] {
        { "relative minor opened the piece", 0, 0.80, 21, 0.77, 21, 21 },
        { "relative major opened the piece", 21, 0.70, 0, 0.66, 0, 0 },
        { "tied scores, the earlier key ranks first", 0, 0.80, 21, 0.80, 21, 21 },
        { "no anchor", 0, 0.80, 21, 0.77, -1, 0 },
        { "anchor is the best key itself", 0, 0.80, 21, 0.77, 0, 0 },
        { "lead too large", 0, 0.80, 21, 0.73, 21, 0 },
        { "runner-up is not the relative", 0, 0.80, 16, 0.79, 16, 0 },
        { "anchor is the relative but it is not the runner-up", 0, 0.80, 16, 0.79, 21, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every key gets a floor of 0.1, and only the best and second keys stand out.
        keys::KeyWeights scores {};
        scores.fill (0.1);
        scores[(size_t) c.best] = c.bestScore;
        scores[(size_t) c.second] = c.secondScore;
        if (c.anchor == 21 && c.second != 21)
            scores[21] = 0.5; // present but well behind

        const auto choice = keys::chooseKey (scores, c.anchor);
        // A swap to the relative needs all three: the runner-up is the relative, the anchor is
        // that relative, and the lead is small. Leads of 0.03 and 0.04 swap, 0.07 does not.
        EXPECT_EQ (choice.key, c.expectedKey);
        EXPECT_DOUBLE_EQ (choice.score, c.bestScore) << "the higher score stays with the choice";
    }
}

TEST (KeyProfiles, TemplatesAndRelations)
{
    const auto templates = keys::buildKeyTemplates();
    // Templates cover all 24 keys, numbered as KeyResult keys are.
    for (int key = 0; key < keys::numKeys; ++key)
    {
        double sum = 0.0, squares = 0.0;
        for (double v : templates[(size_t) key])
        {
            sum += v;
            squares += v * v;
        }
        // Each template is centred and scaled to unit length, so dot products with it compare
        // shape, not level.
        EXPECT_NEAR (sum, 0.0, 1e-12);
        EXPECT_NEAR (squares, 1.0, 1e-12);

        // The tonic is the most expected note of every key.
        const auto& t = templates[(size_t) key];
        // The largest entry sits at the tonic pitch class, key % 12, for both major and minor
        // keys.
        EXPECT_EQ (std::max_element (t.begin(), t.end()) - t.begin(), key % 12);
        // Taking the relative twice must return the starting key.
        EXPECT_EQ (keys::relativeKey (keys::relativeKey (key)), key);
    }
    // Spot values of the averaged major profile: tonic 6.35/6.35 + 5/5 = 2, minor third 2.33/6.35 + 2/5.
    const double mean = (2.0 + 2.23 / 6.35 + 0.4 + 3.48 / 6.35 + 0.7 + 2.33 / 6.35 + 0.4 + 4.38 / 6.35 + 0.9 + 4.09 / 6.35 + 0.8
                         + 2.52 / 6.35 + 0.4 + 5.19 / 6.35 + 0.9 + 2.39 / 6.35 + 0.4 + 3.66 / 6.35 + 0.7 + 2.29 / 6.35 + 0.3
                         + 2.88 / 6.35 + 0.8) / 12.0;
    // Centring subtracts the mean and scaling divides by the norm. The norm cancels in a ratio,
    // leaving (tonic − mean) / (minor third − mean) of the averaged profile; in D major the tonic
    // is at index 2 and the minor third (F) at index 5.
    EXPECT_NEAR (templates[2][2] / templates[2][5], (2.0 - mean) / (2.33 / 6.35 + 0.4 - mean), 1e-9); // D major: D vs F

    struct Relation { int key, relative; };
    // A major key k maps to minor 12 + (k + 9) % 12, and a minor key m to (m − 12 + 3) % 12. For
    // example, 7 gives 16 and 23 gives 2.
    for (const auto& r : { Relation { 0, 21 }, Relation { 7, 16 }, Relation { 11, 20 }, Relation { 12, 3 }, Relation { 21, 0 }, Relation { 23, 2 } })
        EXPECT_EQ (keys::relativeKey (r.key), r.relative) << r.key;

    struct Weight { int key, chord; double weight; };
    // Chords share the key numbering (major triads 0..11, minor 12..23). In C major: C 1.0, G
    // 0.85, F 0.7, A minor 0.6, D minor 0.5, E minor 0.35, and D major and C minor −0.5.
    const Weight weights[] {
        { 0, 0, 1.0 }, { 0, 5, 0.7 }, { 0, 7, 0.85 }, { 0, 14, 0.5 }, { 0, 16, 0.35 }, { 0, 21, 0.6 }, { 0, 2, -0.5 }, { 0, 12, -0.5 },
        { 21, 21, 1.0 }, { 21, 14, 0.7 }, { 21, 16, 0.45 }, { 21, 0, 0.55 }, { 21, 2, 0.3 }, { 21, 4, 0.85 }, { 21, 5, 0.7 },
        { 21, 7, 0.6 }, { 21, 9, -0.5 }, { 23, 6, 0.85 },
    };
    for (const auto& w : weights)
        EXPECT_DOUBLE_EQ (keys::chordKeyWeight (w.key, w.chord), w.weight) << w.key << " / " << w.chord;
}

TEST (ChordRecognition, FindsTheTriadOfItsNotes)
{
    struct Case
    {
        std::vector<int> notes;
        int bassNote;
        int expected;
    };
    // C major over C, A minor over A (21), G major over G (7), and F# minor over F# (18).
    const Case cases[] { { { 0, 4, 7 }, 0, 0 }, { { 9, 0, 4 }, 9, 21 }, { { 7, 11, 2 }, 7, 7 }, { { 6, 9, 1 }, 6, 18 } };
    for (const auto& c : cases)
    {
        keys::Chroma treble {}, bass {};
        for (int pc : c.notes)
            treble[(size_t) pc] = 1.0 / 3.0;
        // The bass chroma holds only the bass note, at full weight.
        bass[(size_t) c.bassNote] = 1.0;
        const auto match = keys::recogniseTriad (treble, bass);
        EXPECT_EQ (match.triad, c.expected);
        EXPECT_GT (match.score, 0.55) << "a clean triad is recognised";
    }

    const keys::Chroma empty {};
    // With no energy at all, no triad is chosen.
    EXPECT_EQ (keys::recogniseTriad (empty, empty).triad, -1);
}

// Through the processor's feed, as the editor starts a detection.
struct PieceCase
{
    int key;
    double sampleRate;
    bool band = true; // without it the singer is alone and the pitch chroma carries half the evidence
};

void PrintTo (const PieceCase& c, std::ostream* os)
{
    *os << keyName (c.key) << " at " << c.sampleRate << (c.band ? " with band" : " voice only");
}

class KeyDetectionPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P (KeyDetectionPieces, DetectsTheKeyWithConfidence)
{
    const auto [key, rate, band] = GetParam();
    OfflineRunner runner ({ rate, 512, 1, 2 });
    auto& feed = runner.processor().feed;
    // The reset request is raised before the active flag, so the audio thread sees a request to
    // start fresh when listening begins.
    feed.keyDetectResetRequest.exchange (true);
    feed.keyDetectActive.exchange (true);

    PieceOptions piece;
    piece.key = key;
    piece.sampleRate = rate;
    piece.seconds = 7.0;
    piece.band = band;
    // After each processed block the published result, not the detector's own, must be plausible.
    runner.runMono (keyPiece (piece), {}, [&] (int) { expectPlausible (feed.keyResult.read()); });

    const KeyResult r = feed.keyResult.read();
    EXPECT_EQ (r.key, key) << "heard " << (r.key >= 0 ? keyName (r.key) : "nothing") << " for " << keyName (key);
    // What the editor asks before it accepts a detection.
    EXPECT_GT (r.secondsListened, 5.0f);
    EXPECT_GT (r.confidence, 0.55f);
}

INSTANTIATE_TEST_SUITE_P (MajorAndMinor, KeyDetectionPieces,
                          ::testing::Values (PieceCase { 0, 48000.0 }, PieceCase { 0, 44100.0 },
                                             PieceCase { 6, 48000.0 }, PieceCase { 6, 44100.0 },
                                             PieceCase { 21, 48000.0 }, PieceCase { 21, 44100.0 },
                                             PieceCase { 14, 48000.0 }, PieceCase { 14, 44100.0 },
                                             PieceCase { 7, 48000.0, false }, PieceCase { 16, 44100.0, false }),
                          [] (const auto& testCase)
                          {
                              // Builds names such as "Eminor_44100_voiceOnly", which gtest accepts
                              // because they contain only letters, digits and underscores.
                              return keyName (testCase.param.key) + "_" + std::to_string ((int) testCase.param.sampleRate)
                                     + (testCase.param.band ? "" : "_voiceOnly");
                          });

TEST (KeyDetectionFeed, ListensOnlyWhileActiveAndRestartsOnRequest)
{
    OfflineRunner runner;
    auto& feed = runner.processor().feed;
    const auto piece = keyPiece ({ 21, 48000.0, 2.0 });

    // A new processor is not active, so running audio through it must leave the result empty.
    runner.runMono (piece);
    EXPECT_TRUE (feed.keyResult.read() == KeyResult {}) << "inactive: the detector hears nothing";

    feed.keyDetectResetRequest.exchange (true);
    feed.keyDetectActive.exchange (true);
    runner.runMono (piece);
    EXPECT_FALSE (feed.keyDetectResetRequest.load()) << "the audio thread consumes the request";
    const KeyResult first = feed.keyResult.read();
    EXPECT_GT (first.secondsListened, 1.0f);

    feed.keyDetectActive.exchange (false);
    runner.runMono (piece);
    // Stopping does not clear anything: the last published result stays as it was.
    EXPECT_TRUE (feed.keyResult.read() == first) << "stopped: the state is kept";

    feed.keyDetectActive.exchange (true);
    runner.runMono (piece);
    const KeyResult resumed = feed.keyResult.read();
    // Resuming without a request keeps adding to the listened time of the earlier run.
    EXPECT_GT (resumed.secondsListened, first.secondsListened + 1.0f) << "resumed without a reset request";

    feed.keyDetectResetRequest.exchange (true);
    // One 512-sample block is enough for the audio thread to take the request and publish an empty
    // result.
    runner.runMono (silence (512));
    EXPECT_TRUE (feed.keyResult.read() == KeyResult {}) << "a new start begins from nothing";
}
} // namespace lira::test
