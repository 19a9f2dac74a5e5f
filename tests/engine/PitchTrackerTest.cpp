/*
 * Exercises PitchTracker through TrackerRig, which feeds one sample at a time in the processor's
 * order. The smoothed value goes into a ring first, then processSample may finish an analysis,
 * then placeMark reads that ring to lay any new pitch marks. The rig logs every finished analysis
 * as a Hop and every new mark with the sample at which it appeared. The tests read those logs for
 * the analysis grid each rate yields, silence, steady and vibrato tones, the pitch range,
 * dropouts, mark ordering, non-finite input and a second prepare.
 */
#include "engine/PitchTracker.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lira;
using lira::test::noteToHz;

namespace
{
// Converts frequency to a MIDI-style note number with 440 Hz at 69; 220 Hz gives 69 + 12 ×
// log2(0.5) = 57, the note the dropout and non-finite tests expect.
double hzToNote (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }

/** Drives a tracker the way the processor does: smoothed ring first, then the analysis, then a mark.
    Records every analysis and every mark with the sample at which it was decided. */
class TrackerRig
{
public:
    // One finished analysis: the write position at which processSample returned true, the note and
    // frequency right then, and the period filter's count of analyses in a row that found nothing.
    struct Hop
    {
        int64_t at;
        float note, hz;
        int misses;
    };

    // A mark and the write position during whose placeMark call it was added; the mark's own
    // position may lie behind decidedAt.
    struct PlacedMark
    {
        PitchMark mark;
        int64_t decidedAt;
    };

    // The second prepare argument is 5 ms of samples; at 48 kHz that is 240, the spacing and
    // period the silence test expects of unvoiced marks.
    explicit TrackerRig (double rate) : sampleRate (rate) { tracker.prepare (rate, (float) (rate * 0.005)); }

    TrackerRig& feed (const std::vector<float>& signal)
    {
        for (const float x : signal)
        {
            // Incrementing before use makes the first sample position 1, where the silence test
            // finds the first mark.
            ++writePos;
            // The ring must hold this smoothed sample before placeMark runs, since placeMark is
            // handed the ring and the current position.
            ring[(size_t) (writePos & ringMask)] = tracker.smooth (x);
            if (tracker.processSample (x))
                hops.push_back ({ writePos, tracker.getPitchNote(), tracker.getDetectedHz(), tracker.getPeriodFilter().getMissCount() });

            // Counting marks before and after placeMark logs any number added in one call, zero
            // included, against this write position.
            const auto before = tracker.getMarks().count;
            tracker.placeMark (writePos, ring.data(), ringMask);
            for (auto n = before; n < tracker.getMarks().count; ++n)
                placed.push_back ({ tracker.getMarks()[n], writePos });
        }
        return *this;
    }

    // Valid only for the last ringMask + 1 positions; older ones alias onto newer samples.
    float smoothedAt (int64_t position) const { return ring[(size_t) (position & ringMask)]; }

    // Filters by when the analysis finished, letting tests skip the onset while the tracker
    // settles.
    std::vector<Hop> hopsAfter (double seconds) const
    {
        std::vector<Hop> out;
        for (const auto& h : hops)
            if (h.at > seconds * sampleRate)
                out.push_back (h);
        return out;
    }

    // Filters by where the mark lies in the signal, not when it was decided.
    std::vector<PlacedMark> marksAfter (double seconds) const
    {
        std::vector<PlacedMark> out;
        for (const auto& m : placed)
            if (m.mark.position > seconds * sampleRate)
                out.push_back (m);
        return out;
    }

    // 2^18 is 262144 samples, about 5.5 s at 48 kHz, against 1.55 s for the longest feed here.
    static constexpr int ringMask = (1 << 18) - 1; // longer than any test signal, so nothing is overwritten
    double sampleRate;
    PitchTracker tracker;
    // Starts zeroed, so a position never written reads as silence.
    std::vector<float> ring = std::vector<float> (ringMask + 1, 0.0f);
    int64_t writePos = 0;
    std::vector<Hop> hops;
    std::vector<PlacedMark> placed;
};

// Joins the parts end to end in the given order.
std::vector<float> concat (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

// Sums sin(h·ωt)/h over every harmonic below 5 kHz; a 659 Hz tone gets seven, and 5 kHz or more
// gives all zeros since the loop adds nothing.
std::vector<float> sawtooth (double frequency, double rate, int numSamples, float amplitude = 0.4f)
{
    // Band-limited: harmonics up to 5 kHz, enough for the analysis band.
    std::vector<float> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        double sum = 0.0;
        for (int h = 1; h * frequency < 5000.0; ++h)
            sum += std::sin (6.283185307179586 * h * frequency * i / rate) / h;
        out[(size_t) i] = amplitude * 0.6f * (float) sum;
    }
    return out;
}
} // namespace

// At 48 kHz one analysis ends every 4 × 70 = 280 input samples, so 1400 samples give five hops
// with the first at 280; at 8 kHz the step is 1 × 46 = 46.
TEST (PitchTracker, DerivesItsAnalysisGridFromTheRate)
{
    struct Case { double rate; int decimation, hop, minLag, maxLag; };
    for (const auto& c : { Case { 48000.0, 4, 70, 10, 160 }, Case { 44100.0, 4, 64, 10, 147 },
                           Case { 96000.0, 9, 62, 9, 143 }, Case { 22050.0, 2, 64, 10, 147 },
                           Case { 8000.0, 1, 46, 7, 107 } })
    {
        SCOPED_TRACE (c.rate);
        TrackerRig rig (c.rate);
        EXPECT_EQ (rig.tracker.getDecimation(), c.decimation);
        EXPECT_EQ (rig.tracker.getHop(), c.hop);
        EXPECT_EQ (rig.tracker.getMinLag(), c.minLag);
        EXPECT_EQ (rig.tracker.getMaxLag(), c.maxLag);

        // One analysis every decimation × hop input samples, the first after exactly that many.
        rig.feed (test::silence (c.decimation * c.hop * 5));
        ASSERT_EQ (rig.hops.size(), 5u);
        EXPECT_EQ (rig.hops[0].at, c.decimation * c.hop);
    }
}

TEST (PitchTracker, DigitalSilenceIsUnvoicedWithMarksEveryFiveMilliseconds)
{
    TrackerRig rig (48000.0);
    // At 48 kHz 560 samples give exactly two hops, both with note −1 and 0 Hz, the tracker's
    // unvoiced values.
    rig.feed (test::silence (2 * 280));
    ASSERT_EQ (rig.hops.size(), 2u);
    for (const auto& h : rig.hops)
    {
        EXPECT_EQ (h.note, -1.0f);
        EXPECT_EQ (h.hz, 0.0f);
    }

    rig.feed (test::silence (4800));
    // 560 + 4800 = 5360 samples with a mark at 1 and every 240 after gives 1 + 22 = 23 marks, the
    // last at 5281.
    ASSERT_EQ (rig.placed.size(), 1u + 5360u / 240u);
    EXPECT_EQ (rig.placed[0].mark.position, 1); // the first sample after prepare
    for (size_t i = 0; i < rig.placed.size(); ++i)
    {
        const auto& m = rig.placed[i].mark;
        EXPECT_EQ (m.position, 1 + 240 * (int64_t) i);
        EXPECT_EQ (m.position, rig.placed[i].decidedAt); // unvoiced marks are laid without delay
        EXPECT_FALSE (m.voiced);
        EXPECT_EQ (m.period, 240.0f);
    }
}

TEST (PitchTracker, SteadyToneGivesItsNoteAndMarksOnPositivePeaks)
{
    struct Case { double rate; double hz; };
    for (const auto& c : { Case { 48000.0, 220.0 }, Case { 44100.0, 220.0 }, Case { 48000.0, 110.0 }, Case { 44100.0, 523.25 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz rate, tone " << c.hz);
        TrackerRig rig (c.rate);
        rig.feed (test::sine (c.hz, c.rate, (int) (c.rate * 0.5)));

        // At 48 kHz and 220 Hz the period is about 218.2 samples, so quarter below is 54.
        const double period = c.rate / c.hz;
        for (const auto& h : rig.hopsAfter (0.1))
        {
            EXPECT_NEAR (h.note, hzToNote (c.hz), 0.05);
            EXPECT_NEAR (h.hz, c.hz, c.hz * 0.003);
        }

        const auto marks = rig.marksAfter (0.15);
        ASSERT_GT (marks.size(), 20u);
        // Mean spacing from first to last mark must match the period within half a sample, though
        // single gaps may vary by up to two.
        const double meanSpacing = double (marks.back().mark.position - marks.front().mark.position) / double (marks.size() - 1);
        EXPECT_NEAR (meanSpacing, period, 0.5);

        // Each mark must be no lower than any smoothed sample within this many samples either
        // side, a true peak rather than a rise.
        const int quarter = (int) (period / 4);
        for (size_t i = 1; i < marks.size(); ++i)
        {
            const auto& m = marks[i].mark;
            ASSERT_TRUE (m.voiced);
            EXPECT_NEAR (m.position - marks[i - 1].mark.position, period, 2.0);
            // Decided 0.3 periods after the place it was expected (a period after the previous mark).
            EXPECT_EQ (marks[i].decidedAt - marks[i - 1].mark.position, (int64_t) std::ceil (1.3 * m.period));

            const float value = rig.smoothedAt (m.position);
            EXPECT_GT (value, 0.0f);
            for (int k = 1; k <= quarter; ++k)
            {
                EXPECT_GE (value, rig.smoothedAt (m.position - k));
                EXPECT_GE (value, rig.smoothedAt (m.position + k));
            }
        }
    }
}

// Sung tones with vibrato and plain sawtooths must stay within 10 cents at the median hop, and no
// hop after 0.3 s may lose the note or be a semitone off.
TEST (PitchTracker, FollowsRichTonesWithVibratoWithinTenCents)
{
    struct Case { double rate; double note; double vibratoCents; bool vowel; };
    for (const auto& c : { Case { 48000.0, 57.0, 50.0, true }, Case { 44100.0, 48.0, 40.0, true },
                           Case { 48000.0, 67.0, 30.0, true }, Case { 44100.0, 40.0, 30.0, true },
                           Case { 48000.0, 79.0, 30.0, true }, Case { 48000.0, 45.0, 0.0, false },
                           Case { 44100.0, 62.0, 0.0, false } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz rate, note " << c.note << (c.vowel ? " vowel" : " sawtooth"));
        const double vibratoHz = 5.5;
        const double hz = noteToHz (c.note);
        const int length = (int) (c.rate * 1.5);
        TrackerRig rig (c.rate);
        rig.feed (c.vowel ? test::sungTone (hz, c.rate, length, 0.4f, c.vibratoCents, vibratoHz)
                          : sawtooth (hz, c.rate, length));

        // The estimate describes the audio about 19 ms back: the middle of the analysis frame, half a
        // lag, and one hop of median.
        const double lookBack = 0.019;
        std::vector<double> errors;
        for (const auto& h : rig.hopsAfter (0.3))
        {
            const double t = h.at / c.rate - lookBack;
            // vibratoCents / 100 turns cents into semitones, so 50 cents swings the expected note
            // ±0.5 around 57.
            const double sung = c.note + c.vibratoCents / 100.0 * std::sin (6.283185307179586 * vibratoHz * t);
            // An unvoiced hop scores 1e9 cents so it fails the worst-case check below.
            errors.push_back (h.note < 0.0f ? 1e9 : std::abs (h.note - sung) * 100.0);
        }
        std::sort (errors.begin(), errors.end());
        // The middle element of the sorted errors is the median.
        EXPECT_LT (errors[errors.size() / 2], 10.0);
        EXPECT_LT (errors.back(), 100.0) << "a hop lost the note or slipped by a semitone or more";
    }
}

// At 48 kHz 1150 Hz and 78 Hz are tracked while 1300 Hz and 70 Hz are not, so the limits lie
// between; every hop after 0.1 s gives the note within 5 cents or −1.
TEST (PitchTracker, TonesOutsideTheRangeGiveNoPitch)
{
    struct Case { double rate; double hz; bool tracked; };
    for (const auto& c : { Case { 48000.0, 1300.0, false }, Case { 48000.0, 1500.0, false }, Case { 48000.0, 2500.0, false },
                           Case { 44100.0, 1150.0, false }, Case { 48000.0, 70.0, false }, Case { 48000.0, 60.0, false },
                           Case { 44100.0, 72.0, false }, Case { 48000.0, 45.0, false },
                           // just inside the range on either side
                           Case { 48000.0, 1150.0, true }, Case { 44100.0, 1050.0, true }, Case { 48000.0, 78.0, true },
                           Case { 44100.0, 78.0, true } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz rate, tone " << c.hz);
        TrackerRig rig (c.rate);
        rig.feed (test::sine (c.hz, c.rate, (int) (c.rate * 0.5)));
        for (const auto& h : rig.hopsAfter (0.1))
        {
            if (c.tracked)
                EXPECT_NEAR (h.note, hzToNote (c.hz), 0.05);
            else
                EXPECT_EQ (h.note, -1.0f);
        }
    }

    // A sung (harmonic-rich) tone below 75 Hz is not taken for its range-edge neighbour either.
    TrackerRig low (48000.0);
    // Half a second of a 65 Hz sung tone, whose upper harmonics lie inside the range, must still
    // read −1 on every hop.
    low.feed (test::sungTone (65.0, 48000.0, 24000));
    for (const auto& h : low.hopsAfter (0.1))
        EXPECT_EQ (h.note, -1.0f);
}

TEST (PitchTracker, OneMissedAnalysisKeepsThePitchTwoEndTheNote)
{
    // A 220 Hz note fades (over 0.1 s, log-linear) to a floor and back; at the floor the analysis
    // frame falls under the silence gate. The depth sets how many analyses in a row find nothing.
    const double rate = 48000.0;
    auto dipped = [rate] (double floorDb)
    {
        auto s = test::sine (220.0, rate, (int) rate);
        // The fade runs 4800 samples down from sample 14400 (0.3 s) and 4800 back up; a −46 dB
        // floor is a gain of about 0.005.
        const int start = 14400, fade = 4800;
        for (int i = start; i < start + 2 * fade; ++i)
        {
            // depth rises 0 to 1 over the first fade and falls back to 0, and the gain is
            // 10^(floorDb·depth/20).
            const double depth = i < start + fade ? double (i - start) / fade : double (start + 2 * fade - i) / fade;
            s[(size_t) i] *= (float) std::pow (10.0, floorDb * depth / 20.0);
        }
        TrackerRig rig (rate);
        rig.feed (s);
        return rig.hopsAfter (0.3);
    };

    const auto once = dipped (-46.0);
    // Largest count of consecutive empty analyses seen in any hop.
    const auto maxMisses = [] (const std::vector<TrackerRig::Hop>& hops)
    {
        int most = 0;
        for (const auto& h : hops)
            most = std::max (most, h.misses);
        return most;
    };
    // A −46 dB floor costs one analysis and the note holds through it; −48 dB below costs two.
    ASSERT_EQ (maxMisses (once), 1) << "the fixture should cost exactly one analysis";
    for (const auto& h : once)
        EXPECT_NEAR (h.note, 57.0, 0.1);

    const auto twice = dipped (-48.0);
    ASSERT_EQ (maxMisses (twice), 2);
    // The first hop reporting no note must be the one whose miss count reached 2.
    const auto firstDrop = std::find_if (twice.begin(), twice.end(), [] (const auto& h) { return h.note < 0.0f; });
    ASSERT_NE (firstDrop, twice.end());
    EXPECT_EQ (firstDrop->misses, 2) << "the note ends on the second miss, not the first";
    EXPECT_NEAR (twice.back().note, 57.0, 0.05) << "and comes back once the tone does";
}

TEST (PitchTracker, MarksAreNeverInTheFutureAndStrictlyIncrease)
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        const auto second = [rate] (double s) { return (int) (rate * s); };
        TrackerRig rig (rate);
        // 1.55 s of silence, sung, sine, sawtooth and an out-of-range 1500 Hz tone makes the
        // tracker switch between voiced and unvoiced marks.
        rig.feed (concat ({ test::silence (second (0.1)), test::sungTone (220.0, rate, second (0.4), 0.4f, 60.0),
                            test::silence (second (0.05)), test::sine (110.0, rate, second (0.3)),
                            sawtooth (659.0, rate, second (0.2)), test::sungTone (98.0, rate, second (0.3), 0.4f, 80.0),
                            test::sine (1500.0, rate, second (0.1)), test::silence (second (0.1)) }));

        ASSERT_GT (rig.placed.size(), 200u);
        int voiced = 0;
        for (size_t i = 0; i < rig.placed.size(); ++i)
        {
            const auto& m = rig.placed[i];
            // A mark may lie behind the current sample but never ahead of it.
            EXPECT_LE (m.mark.position, m.decidedAt);
            voiced += m.mark.voiced ? 1 : 0;
            if (i > 0)
            {
                const auto& previous = rig.placed[i - 1].mark;
                EXPECT_GT (m.mark.position, previous.position);
                if (m.mark.voiced)
                    EXPECT_GE (m.mark.position - previous.position, (int64_t) (0.5 * m.mark.period));
            }
        }
        EXPECT_GT (voiced, 100);
        // The feed ends in 0.1 s of silence, so the final mark is unvoiced.
        EXPECT_FALSE (rig.placed.back().mark.voiced);
    }
}

TEST (PitchTracker, NonFiniteInputLeavesNoTrace)
{
    TrackerRig rig (48000.0);
    std::vector<float> junk { std::nanf (""), INFINITY, -INFINITY, 1e30f, -1e30f, std::nanf ("") };
    // NaN, ±infinity and ±1e30 land between 0.1 s and 1.1 s of a 220 Hz sine.
    rig.feed (concat ({ test::sine (220.0, 48000.0, 4800), junk, test::sine (220.0, 48000.0, 48000) }));

    // Huge but finite samples take a while to ring out of the filters; then the tone is tracked again.
    for (const auto& h : rig.hops)
        EXPECT_TRUE (std::isfinite (h.note) && std::isfinite (h.hz));
    for (const auto& h : rig.hopsAfter (0.6))
        EXPECT_NEAR (h.note, 57.0, 0.05);
    for (const auto& m : rig.placed)
        EXPECT_TRUE (std::isfinite (m.mark.period));
    // The newest smoothed value in the ring must be finite too.
    EXPECT_TRUE (std::isfinite (rig.smoothedAt (rig.writePos)));
}

TEST (PitchTracker, PrepareStartsAfresh)
{
    TrackerRig rig (48000.0);
    // 12000 samples is 0.25 s at 48 kHz, enough for a note to be reported.
    rig.feed (test::sine (220.0, 48000.0, 12000));
    ASSERT_GT (rig.tracker.getPitchNote(), 0.0f);

    // 220.5 is 5 ms at 44.1 kHz, the same rule the rig's constructor uses.
    rig.tracker.prepare (44100.0, 220.5f);
    EXPECT_EQ (rig.tracker.getPitchNote(), -1.0f);
    EXPECT_EQ (rig.tracker.getDetectedHz(), 0.0f);
    EXPECT_EQ (rig.tracker.getMarks().count, 0);
    EXPECT_FALSE (rig.tracker.getPeriodFilter().isVoiced());
    // A zero in giving zero out means nothing of the earlier tone lingers in the smoother.
    EXPECT_EQ (rig.tracker.smooth (0.0f), 0.0f);
}
