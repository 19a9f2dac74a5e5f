/*
 * Tests the grain pitch shifter GrainVoice one sample at a time, fed by SyntheticSinger, which
 * hands each render a VoiceSource holding pitch marks, signal rings, partials and the source
 * power. ReferenceVoice lays and sums its grains with a direct cosine per sample, and the
 * running-window voice must track it within 2e-6. The other suites measure the output pitch and
 * gain, check each grain's width, gain and read rate, check the restart after silence and the
 * bounds under huge shifts, check that an empty mark ring gives silence, and test findSourceMark's
 * nearest-mark search.
 */
#include "engine/GrainVoice.h"
#include "SyntheticSinger.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lira;
using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;
constexpr double sungHz = 220.0;
// About 218.18 samples per period at 220 Hz.
constexpr double sungPeriod = rate / sungHz;
constexpr int length = 30000;

// Starts at t = 1 by default and leaves the skipped samples at zero, so the output lines up sample
// for sample with the singer's input.
std::vector<float> renderAll (GrainVoice& voice, SyntheticSinger& singer, int from = 1)
{
    std::vector<float> out ((size_t) singer.length(), 0.0f);
    for (int t = from; t < singer.length(); ++t)
        out[(size_t) t] = voice.render (singer.at (t));
    return out;
}

std::vector<float> tail (const std::vector<float>& x, int from) { return { x.begin() + from, x.end() }; }

/** A voice prepared at the tests' rate, shifting by `shift` semitones with voiced grains read at `formantRatio`. */
GrainVoice preparedVoice (float shift = 0.0f, float formantRatio = 1.0f)
{
    // prepare takes the rate before shift and formantRatio are set, and the voice is returned by
    // value, ready to render.
    GrainVoice voice;
    voice.prepare (rate);
    voice.shift = shift;
    voice.formantRatio = formantRatio;
    return voice;
}
} // namespace

namespace
{
/** The shifter written straight from its definition: a cosine per grain and sample, no running
    state but the grains. The fundamental and the level match are the voice's own parts. */
struct ReferenceVoice
{
    struct Grain
    {
        // sourceCentre is the mark's position in the source and centre is the output time the
        // grain is laid at; ring points at the residual ring for voiced grains and at the input
        // ring otherwise.
        double sourceCentre, centre;
        float halfWidth, rate, gain;
        const float* ring;
    };

    float shift = 0.0f, formantRatio = 1.0f;
    std::vector<Grain> grains;
    // Output time at which the next grain will be centred; it advances by one spacing per grain
    // laid.
    double next = 0.0;
    FundamentalOscillator fundamental;
    LevelMatch level;

    ReferenceVoice() { level.prepare (rate); }

    float render (const VoiceSource& source)
    {
        const double time = (double) source.start;
        // Once next has fallen more than two longest periods behind, the voice restarts at the
        // current time: old grains and the fundamental's state are dropped.
        if (next < time - 2.0 * SyntheticSinger::maxPeriod)
        {
            next = time;
            grains.clear();
            fundamental.reset();
        }
        // Lays at most 8 grains per sample, and only while the current time is within one longest
        // period of next.
        for (int n = 0; n < 8 && time >= next - SyntheticSinger::maxPeriod; ++n)
        {
            // Grains are centred on the source mark nearest to next minus the latency, so they
            // read audio that has already arrived.
            const int64_t index = findSourceMark (source.marks, next - SyntheticSinger::latency);
            const auto& mark = source.marks[index];
            const float ratio = mark.voiced ? std::pow (2.0f, shift / 12.0f) : 1.0f;
            const float period = localPeriod (source.marks, index);
            // Output spacing is the source period divided by the ratio, floored at 16 samples.
            // With a period of 218.18 samples, +12 gives 109.09, while +72 (ratio 64) would give
            // 3.41 and is clamped to 16.
            const float spacing = std::max (period / ratio, 16.0f);
            // Raising grains are two spacings wide (wider when read slower) with windows summing to
            // one; the others two periods, louder when lowering.
            const bool raising = mark.voiced && ratio > 1.0f;
            // For raising grains, with shift +12 and formantRatio 1.2, min(1.2, 1) is 1, so
            // halfWidth = spacing = 109.09, half a period; a ratio of 0.8 widens this to
            // spacing/0.8, but never past one period.
            const float halfWidth = raising ? std::min (period, spacing / std::min (formantRatio, 1.0f)) : period;
            // Raising gives gain spacing/halfWidth, which is 1 when the width equals the spacing.
            // Lowering voiced grains get 1/sqrt(ratio): -12 gives 1.414, and -24 gives 2, which is
            // capped to 1.45.
            const float gain = raising ? spacing / halfWidth : mark.voiced ? std::min (1.0f / std::sqrt (ratio), 1.45f) : 1.0f;
            // Laid only when about to sound.
            if (next - halfWidth > time + 1.0)
                break;
            // With 16 grains already sounding, the grain is skipped, but the fundamental segment
            // is still added and next still advances, so the spacing stays even.
            if (grains.size() < 16)
                grains.push_back ({ (double) mark.position, next, halfWidth, mark.voiced ? formantRatio : 1.0f, gain,
                                    mark.voiced ? source.residual : source.input });
            // Unvoiced grain slots give the fundamental an empty Partial, so they add no
            // fundamental tone.
            fundamental.addSegment (next, spacing, mark.voiced ? source.partials[index] : Partial {});
            next += spacing;
        }

        float sum = 0.0f;
        for (size_t i = 0; i < grains.size();)
        {
            const auto& g = grains[i];
            const double d = time - g.centre;
            // An expired grain is swapped with the last and popped; i does not advance, so the
            // grain moved into its place is checked too.
            if (d >= g.halfWidth)
            {
                grains[i] = grains.back();
                grains.pop_back();
                continue;
            }
            // Grains whose window has not started yet are kept but add nothing.
            if (d > -g.halfWidth)
            {
                // The read position moves at the grain's rate around its source centre, and the
                // mask wraps the index into the ring, so a voiced grain with formantRatio 1.2
                // reads 1.2 source samples per output sample.
                const double p = g.sourceCentre + g.rate * d;
                const auto whole = (int64_t) std::floor (p);
                const float a = g.ring[(size_t) (whole & SignalRings::mask)];
                const float b = g.ring[(size_t) ((whole + 1) & SignalRings::mask)];
                const float s = a + (b - a) * (float) (p - (double) whole);
                // The raised-cosine window is 1 at the centre and falls to 0 at ±halfWidth.
                sum += s * (0.5f + 0.5f * std::cos (juce::MathConstants<float>::pi * (float) d / g.halfWidth)) * g.gain;
            }
            ++i;
        }
        // The fundamental is added before the level match, so the match scales the fundamental
        // along with the grains to follow the source power.
        fundamental.addTo (time, &sum, 1);
        level.process (&sum, source.sourcePower, 1);
        return sum;
    }
};
} // namespace

class GrainVoiceReference : public ::testing::TestWithParam<std::pair<float, float>> {};

// Idle samples are skipped for both voices alike, so both see the same gaps and must restart or
// carry on in the same way.
TEST_P (GrainVoiceReference, RunningWindowMatchesTheDirectFormula)
{
    // Vibrato keeps the marks and the grains moving; the gaps make idle spells short and long.
    SyntheticSinger singer (sungTone (sungHz, rate, length, 0.4f, 40.0), sungPeriod, true);
    auto voice = preparedVoice (GetParam().first, GetParam().second);
    ReferenceVoice reference;
    reference.shift = GetParam().first;
    reference.formantRatio = GetParam().second;

    float worst = 0.0f;
    for (int t = 1; t < length; ++t)
    {
        // Two gaps, one of 300 samples and one of 3000, give one short idle spell and one long
        // one.
        const bool idle = (t > 9000 && t < 9300) || (t > 16000 && t < 19000);
        if (idle)
            continue;
        const auto source = singer.at (t);
        worst = std::max (worst, std::abs (voice.render (source) - reference.render (source)));
    }
    EXPECT_LT (worst, 2e-6f);
}

INSTANTIATE_TEST_SUITE_P (Shifts, GrainVoiceReference,
                          ::testing::Values (std::pair (0.0f, 1.0f), std::pair (7.0f, 1.0f), std::pair (-12.0f, 1.2f),
                                             std::pair (19.0f, 0.8f), std::pair (60.0f, 1.0f)));

struct PitchCase
{
    float shift, formantRatio;
    double expectedHz;
};

std::ostream& operator<< (std::ostream& os, const PitchCase& c) { return os << "shift" << c.shift << "_formant" << c.formantRatio; }

class GrainVoicePitch : public ::testing::TestWithParam<PitchCase> {};

// Pitch is measured after the first 8000 samples. A formant ratio on its own must leave the pitch
// alone: shift 0 with a ratio of 1.3 must still come out at 220 Hz.
TEST_P (GrainVoicePitch, OutputPitchFollowsShiftNotTimbre)
{
    const auto c = GetParam();
    SyntheticSinger singer (sungTone (sungHz, rate, length), sungPeriod, true);
    auto voice = preparedVoice (c.shift, c.formantRatio);

    const auto out = tail (renderAll (voice, singer), 8000);
    EXPECT_NEAR (centsBetween (estimatePitchHz (out, rate), c.expectedHz), 0.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P (Shifts, GrainVoicePitch,
                          ::testing::Values (PitchCase { 0.0f, 1.0f, sungHz }, PitchCase { 12.0f, 1.0f, 2.0 * sungHz },
                                             PitchCase { -12.0f, 1.0f, 0.5 * sungHz },
                                             PitchCase { 7.0f, 1.0f, sungHz * std::pow (2.0, 7.0 / 12.0) },
                                             PitchCase { 3.0f, 1.0f, sungHz * std::pow (2.0, 3.0 / 12.0) },
                                             PitchCase { 0.0f, 1.3f, sungHz }, PitchCase { 12.0f, 0.8f, 2.0 * sungHz }));

TEST (GrainVoice, ShiftZeroReproducesTheInputDelayedByTheLatencyAtUnityLevel)
{
    const auto input = sungTone (sungHz, rate, length);
    SyntheticSinger singer (input, sungPeriod, true);
    auto voice = preparedVoice();
    const auto out = renderAll (voice, singer);

    const int half = (int) (sungPeriod / 2);
    // The best lag is searched within half a period either side of the latency. A correlation
    // above 0.99 means the shape is kept, not just the pitch.
    const auto match = bestLag (out, input, SyntheticSinger::latency - half, SyntheticSinger::latency + half, 8000, length);
    EXPECT_GT (match.correlation, 0.99);

    // Both RMS windows are aligned by the found lag, so the 1 dB tolerance compares the same
    // stretch of signal.
    const double gainDb = 20.0 * std::log10 (rms (out, 8000, length) / rms (input, 8000 - match.lag, length - match.lag));
    EXPECT_NEAR (gainDb, 0.0, 1.0);
}

class GrainVoiceUnvoiced : public ::testing::TestWithParam<float> {};

TEST_P (GrainVoiceUnvoiced, UnvoicedInputKeepsItsPitchWhateverTheShift)
{
    // Marks 5 ms apart, as the tracker lays them while it hears no pitch.
    const auto input = sine (330.0, rate, length);
    SyntheticSinger singer (input, 240.0, false);
    // The marks are flagged unvoiced, so the ratio is 1 whatever the shift, and grains read the
    // input at rate 1 even with formantRatio 1.5; the 330 Hz pitch and the waveform must both come
    // through.
    auto voice = preparedVoice (GetParam(), 1.5f);

    const auto out = renderAll (voice, singer);
    EXPECT_NEAR (centsBetween (estimatePitchHz (tail (out, 8000), rate), 330.0), 0.0, 2.0);
    EXPECT_GT (bestLag (out, input, 0, 2 * SyntheticSinger::latency, 8000, length).correlation, 0.999);
}

INSTANTIATE_TEST_SUITE_P (Shifts, GrainVoiceUnvoiced, ::testing::Values (-12.0f, 0.0f, 7.0f, 24.0f));

// expectedWidthInPeriods is halfWidth over the sung period. For +36 (ratio 8), the spacing is
// 27.27 samples, which is 0.125 of a period; for +72, the 16-sample floor gives 16/218.18.
struct GainCase
{
    float shift;
    bool voiced;
    float formantRatio, expectedGain, expectedRate, expectedWidthInPeriods;
};

std::ostream& operator<< (std::ostream& os, const GainCase& c) { return os << "shift" << c.shift << (c.voiced ? "_voiced" : "_unvoiced"); }

class GrainVoiceGain : public ::testing::TestWithParam<GainCase> {};

TEST_P (GrainVoiceGain, GrainShapeGainAndReadRate)
{
    const auto c = GetParam();
    SyntheticSinger singer (sine (sungHz, rate, 4000), sungPeriod, c.voiced);
    auto voice = preparedVoice (c.shift, c.formantRatio);
    // A single render of a fresh voice at t = 2000 lays that moment's grains; only those grains
    // are inspected.
    voice.render (singer.at (2000));

    ASSERT_GT (voice.activeGrains(), 0);
    for (int i = 0; i < voice.activeGrains(); ++i)
    {
        EXPECT_NEAR (voice.grain (i).gain, c.expectedGain, 1e-6f);
        EXPECT_EQ (voice.grain (i).rate, c.expectedRate);
        // The marks lie on whole samples, so the period read from them is within half a sample.
        EXPECT_NEAR (voice.grain (i).halfWidth / sungPeriod, c.expectedWidthInPeriods, 0.5 / sungPeriod);
    }
}

// Raising grains span two output spacings at unit gain, so their windows add up to one; the
// 16-sample minimum spacing also bounds their width. Lowering grains span two source periods.
INSTANTIATE_TEST_SUITE_P (Ratios, GrainVoiceGain,
                          ::testing::Values (GainCase { 0.0f, true, 1.0f, 1.0f, 1.0f, 1.0f },
                                             GainCase { 12.0f, true, 1.2f, 1.0f, 1.2f, 0.5f },
                                             GainCase { 36.0f, true, 1.0f, 1.0f, 1.0f, 0.125f },
                                             GainCase { 72.0f, true, 1.0f, 1.0f, 1.0f, 16.0 / sungPeriod },
                                             GainCase { -12.0f, true, 1.0f, 1.41421356f, 1.0f, 1.0f },
                                             GainCase { -24.0f, true, 1.0f, 1.45f, 1.0f, 1.0f }, // sqrt(4) clamps down
                                             GainCase { 12.0f, false, 1.2f, 1.0f, 1.0f, 1.0f }));

struct PauseCase
{
    int pause;
    bool restarts;
};

std::ostream& operator<< (std::ostream& os, const PauseCase& c) { return os << "pause" << c.pause; }

class GrainVoicePause : public ::testing::TestWithParam<PauseCase> {};

TEST_P (GrainVoicePause, LongSilenceRestartsWithNoStaleGrains)
{
    const auto c = GetParam();
    SyntheticSinger singer (sungTone (sungHz, rate, length), sungPeriod, true);
    auto voice = preparedVoice();
    auto render = [&] (int t) { return voice.render (singer.at (t)); };

    for (int t = 1; t <= 5000; ++t)
        render (t);

    // Samples inside the pause are not rendered at all, so the voice sees a jump in time from 5000
    // to resume.
    const int resume = 5000 + c.pause;
    render (resume);
    bool anyOlder = false;
    for (int i = 0; i < voice.activeGrains(); ++i)
        anyOlder = anyOlder || voice.grain (i).centre < resume;
    EXPECT_EQ (anyOlder, ! c.restarts);
}

// Grains are scheduled up to one longest period ahead, so the voice restarts once it has been
// silent for more than two longest periods past the last scheduled grain.
INSTANTIATE_TEST_SUITE_P (Pauses, GrainVoicePause,
                          ::testing::Values (PauseCase { 100, false }, PauseCase { 400, false }, PauseCase { 2400, true },
                                             PauseCase { 48000, true }));

class GrainVoiceHugeRatio : public ::testing::TestWithParam<float> {};

// At shifts up to 400 semitones, the output must stay finite, no more than maxGrains may sound at
// once, and no two grain centres may come closer than minSpacing; the pairwise check runs at every
// sample.
TEST_P (GrainVoiceHugeRatio, GrainCountAndSpacingStayBounded)
{
    SyntheticSinger singer (sungTone (sungHz, rate, 12000), sungPeriod, true);
    auto voice = preparedVoice (GetParam());

    int mostGrains = 0;
    double closest = 1e9;
    bool finite = true;
    for (int t = 1; t < singer.length(); ++t)
    {
        const float y = voice.render (singer.at (t));
        finite = finite && std::isfinite (y);
        mostGrains = std::max (mostGrains, voice.activeGrains());
        for (int i = 0; i < voice.activeGrains(); ++i)
            for (int j = i + 1; j < voice.activeGrains(); ++j)
                closest = std::min (closest, std::abs (voice.grain (i).centre - voice.grain (j).centre));
    }
    EXPECT_TRUE (finite);
    EXPECT_LE (mostGrains, GrainVoice::maxGrains);
    EXPECT_GE (closest, (double) GrainVoice::minSpacing - 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Shifts, GrainVoiceHugeRatio, ::testing::Values (48.0f, 96.0f, 400.0f));

TEST (GrainVoice, EmptyMarkRingGivesSilenceAndNoGrains)
{
    // The ring is filled with 0.5 rather than zero, so a silent output shows that the lack of
    // marks, not the data, keeps the voice quiet.
    std::vector<float> ring ((size_t) SignalRings::size, 0.5f);
    MarkRing marks;
    FundamentalSplit split;
    const float power = 0.25f;
    auto voice = preparedVoice (5.0f);
    for (int t = 1; t < 5000; ++t)
    {
        ASSERT_EQ (voice.render ({ t, SyntheticSinger::latency, SyntheticSinger::maxPeriod, ring.data(), ring.data(), SignalRings::mask, marks, split, &power }), 0.0f);
        ASSERT_EQ (voice.activeGrains(), 0);
    }
}

struct LookupCase
{
    int markCount;
    double target;
    int64_t expectedPosition;
};

std::ostream& operator<< (std::ostream& os, const LookupCase& c) { return os << c.markCount << "marks_target" << c.target; }

class SourceMarkLookup : public ::testing::TestWithParam<LookupCase> {};

// Marks sit at 100, 200 and so on. Target 150 lies exactly between two marks and gives the earlier
// one (100), while 150.5 gives 200; targets outside the range give the oldest or newest mark
// searched.
TEST_P (SourceMarkLookup, NearestOfTheNewest1023MarksEarlierOnTies)
{
    const auto c = GetParam();
    MarkRing marks;
    for (int n = 0; n < c.markCount; ++n)
        marks.append ({ 100 * (int64_t) (n + 1), 100.0f, true }); // positions 100, 200, 300, ...
    EXPECT_EQ (marks[findSourceMark (marks, c.target)].position, c.expectedPosition);
}

INSTANTIATE_TEST_SUITE_P (Targets, SourceMarkLookup,
                          ::testing::Values (LookupCase { 10, 149.0, 100 }, LookupCase { 10, 150.0, 100 },
                                             LookupCase { 10, 150.5, 200 }, LookupCase { 10, 700.0, 700 },
                                             LookupCase { 10, 5000.0, 1000 }, LookupCase { 10, -20.0, 100 },
                                             LookupCase { 1, 20.0, 100 }, LookupCase { 2, 151.0, 200 },
                                             // With 1100 marks only the newest 1023 are searched: the oldest is mark 77.
                                             LookupCase { 1100, 0.0, 7800 }, LookupCase { 1100, 7849.0, 7800 },
                                             LookupCase { 1100, 7851.0, 7900 }, LookupCase { 1100, 1e9, 110000 }));
