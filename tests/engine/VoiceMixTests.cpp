/*
 * Drives one VoiceMix over a SyntheticSinger through MixRig, which copies the processor's order:
 * for each block of up to 512 samples it calls setBlockTargets and drawHumaniser, then
 * renderVoices once per sample, storing the wet left and right sums by time. Parameterised suites
 * check which voices sound, the pan law and glide timing. Plain tests read delays and doubling
 * taps as correlation lags against the input, replay the humaniser's draws with an independent
 * Xorshift, and feed mixOutput directly to measure the air shelf and the output-mode crossfades.
 */
#include "engine/VoiceMix.h"
#include "SyntheticSinger.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira;
using namespace lira::test;

namespace
{
// Must equal SyntheticSinger::rate, since the tests turn milliseconds into samples at 48 per ms:
// 10 ms is 480 samples.
constexpr double rate = 48000.0;
// Block targets and humaniser draws change only at block starts; the final block of a run may be
// shorter.
constexpr int blockSize = 512;

/** One VoiceMix on a synthetic singer, driven block by block like the processor drives it. */
struct MixRig
{
    BlockParameters params;
    // Passed to setBlockTargets each block; the MIDI cases clear entry 0 to model a voice with no
    // held note.
    std::array<bool, 4> hasNote { true, true, true, true };
    // Per-voice shift passed to renderVoices on every sample; it stays at 0 unless a test sets it,
    // as the glide test does.
    std::array<float, 4> shift {};
    SyntheticSinger singer;
    VoiceMix mix;
    std::vector<float> wetL, wetR;

    // The default 240-sample period with unvoiced marks makes every voice an exact copy of the
    // input.
    explicit MixRig (const std::vector<float>& input, double period = 240.0, bool voiced = false)
        : singer (input, period, voiced)
    {
        // 0.8 is the setting that gives a harmony bus level of exactly 1.
        params.harm = 0.8f;
        params.width = 1.0f;
        // Every voice starts off, so only the voices a test enables through voice() can sound.
        for (auto& v : params.voices)
            v = { false, false, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    }

    // Returns the rig so that calls chain, as in rig.voice (0, c.levelDb).voice (1).
    MixRig& voice (int k, float levelDb = 0.0f, float pan = 0.0f, float delayMs = 0.0f)
    {
        auto& v = params.voices[(size_t) k];
        v.on = true;
        v.level = levelDb;
        v.pan = pan;
        v.delayMs = delayMs;
        return *this;
    }

    // Takes the parameters as they stand at this point; later changes reach the mix only through
    // setBlockTargets at the next block.
    void prepare() { mix.prepare (rate, params); }

    /** Runs samples [from, to) of the singer; the wet sums land in wetL and wetR. */
    void run (int from, int to, const std::function<void (int)>& perSample = {})
    {
        // Because run returns void, a failed assertion returns from run alone, and the test goes
        // on to its checks.
        ASSERT_LE (to, singer.length());
        // Growing keeps earlier samples, so a second run over [3000, 6000) leaves the wet output
        // from [1, 3000) in place; index 0 is never written and stays 0.
        wetL.resize ((size_t) singer.length(), 0.0f);
        wetR.resize ((size_t) singer.length(), 0.0f);
        // Blocks start at from, so run (1, 12000) gives [1, 513), [513, 1025) and so on, ending
        // with [11777, 12000) of 223 samples.
        for (int start = from; start < to; start += blockSize)
        {
            const int end = std::min (to, start + blockSize);
            mix.setBlockTargets (params, hasNote);
            mix.drawHumaniser (end - start);
            for (int t = start; t < end; ++t)
            {
                float l = 0.0f, r = 0.0f;
                // singer.at brings the marks, the fundamental split and the source power forward
                // to t before the voices read it.
                mix.renderVoices (singer.at (t), shift, l, r);
                wetL[(size_t) t] = l;
                wetR[(size_t) t] = r;
                if (perSample)
                    perSample (t);
            }
        }
    }
};

MixRig noiseRig (int length = 24000) { return MixRig (noise (length)); }
} // namespace

struct ActiveCase
{
    const char* name;
    bool on, mute, solo, otherSolo, midiMode, hasNote;
    float levelDb;
    bool sounds;
};

std::ostream& operator<< (std::ostream& os, const ActiveCase& c)
{
    for (const char* p = c.name; *p != 0; ++p)
        os << (*p == ' ' ? '_' : *p);
    return os;
}

class VoiceMixActive : public ::testing::TestWithParam<ActiveCase> {};

TEST_P (VoiceMixActive, OnlyActiveVoicesSound)
{
    const auto c = GetParam();
    auto rig = noiseRig (12000);
    // Voice 1 is switched on so that the "another voice soloed" case has a soloed voice that is
    // on.
    rig.voice (0, c.levelDb).voice (1);
    auto& v = rig.params.voices[0];
    v.on = c.on;
    v.mute = c.mute;
    v.solo = c.solo;
    rig.params.voices[1].solo = c.otherSolo;
    rig.params.mode = c.midiMode ? HarmonyMode::midi : HarmonyMode::scale;
    rig.hasNote[0] = c.hasNote;
    rig.prepare();
    // Runs 11999 samples, about a quarter of a second, before the gain and level are read.
    rig.run (1, 12000);

    // Decibels to linear gain: -6 dB gives 10^-0.3 ≈ 0.501. The cases place the silence floor
    // between -48 dB, which is silent, and -47.8 dB, which sounds.
    const float expectedGain = c.sounds ? std::pow (10.0f, c.levelDb * 0.05f) : 0.0f;
    EXPECT_NEAR (rig.mix.currentGain (0), expectedGain, 1e-3f) << c.name;
    EXPECT_EQ (rig.mix.level (0) > 0.0f, c.sounds) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Rules, VoiceMixActive,
                          ::testing::Values (ActiveCase { "on", true, false, false, false, false, false, -6.0f, true },
                                             ActiveCase { "off", false, false, false, false, false, true, 0.0f, false },
                                             ActiveCase { "muted", true, true, false, false, false, true, 0.0f, false },
                                             ActiveCase { "another voice soloed", true, false, false, true, false, true, 0.0f, false },
                                             ActiveCase { "both soloed", true, false, true, true, false, true, 0.0f, true },
                                             ActiveCase { "soloed and muted", true, true, true, false, false, true, 0.0f, false },
                                             ActiveCase { "MIDI without a note", true, false, false, false, true, false, 0.0f, false },
                                             ActiveCase { "MIDI with a note", true, false, false, false, true, true, 0.0f, true },
                                             ActiveCase { "level at the floor", true, false, false, false, false, true, -48.0f, false },
                                             ActiveCase { "level just above the floor", true, false, false, false, false, true, -47.8f, true }));

struct PanCase
{
    float pan, width, left, right;
};

// Built only from numbers, for parameter printing.
std::ostream& operator<< (std::ostream& os, const PanCase& c) { return os << "pan" << c.pan << "_width" << c.width; }

class VoiceMixPan : public ::testing::TestWithParam<PanCase> {};

TEST_P (VoiceMixPan, ConstantPowerPanScaledByWidth)
{
    const auto c = GetParam();
    // The same voice hard left with width 1 gives the voice's own signal in the left sum.
    auto reference = noiseRig (8000);
    // Hard left at width 1 puts the whole voice in the left sum, with the right exactly 0 as
    // checked below, so reference.wetL is the unpanned voice.
    reference.voice (0, 0.0f, -1.0f).prepare();
    reference.run (1, 8000);

    auto rig = noiseRig (8000);
    rig.voice (0, 0.0f, c.pan);
    rig.params.width = c.width;
    rig.prepare();
    rig.run (1, 8000);

    double worstL = 0.0, worstR = 0.0;
    // The first 4000 samples are left out of the comparison.
    for (int t = 4000; t < 8000; ++t)
    {
        const double v = reference.wetL[(size_t) t];
        ASSERT_EQ (reference.wetR[(size_t) t], 0.0f);
        worstL = std::max (worstL, std::abs (rig.wetL[(size_t) t] - c.left * v));
        worstR = std::max (worstR, std::abs (rig.wetR[(size_t) t] - c.right * v));
    }
    EXPECT_LT (worstL, 1e-6);
    EXPECT_LT (worstR, 1e-6);
}

// The expected gains match cos and sin of (p + 1)π/4 for an effective pan p. Pan 0.5 at width 2/3
// expects p = 0.5 (0.3827, 0.9239), and pan -0.8 at width 1 expects p = -1, hard left.
INSTANTIATE_TEST_SUITE_P (Laws, VoiceMixPan,
                          ::testing::Values (PanCase { 0.0f, 1.0f, 0.70710678f, 0.70710678f },
                                             PanCase { 1.0f, 1.0f, 0.0f, 1.0f },
                                             PanCase { 0.7f, 0.0f, 0.70710678f, 0.70710678f },      // width 0 centres
                                             PanCase { 0.5f, 2.0f / 3.0f, 0.38268343f, 0.92387953f }, // width 2/3 keeps pans
                                             PanCase { -0.8f, 1.0f, 1.0f, 0.0f }));                   // clipped at the side

TEST (VoiceMix, VoiceDelayAndDoublingTapsLandWhereExpected)
{
    // Unvoiced marks make every voice an exact copy of the input, so delays show as correlation lags.
    const auto input = noise (24000);
    auto lagOf = [&input] (const std::vector<float>& out, int from, int to) { return bestLag (out, input, from, to, 12000, 24000); };

    auto plain = MixRig (input);
    plain.voice (0, 0.0f, 0.0f, 0.0f).prepare();
    plain.run (1, 24000);
    const auto base = lagOf (plain.wetL, 0, 3000);
    ASSERT_GT (base.correlation, 0.999);

    auto delayed = MixRig (input);
    delayed.voice (0, 0.0f, 0.0f, 10.0f).prepare();
    delayed.run (1, 24000);
    // 10 ms at 48 samples per ms adds 480 samples to the plain voice's lag.
    EXPECT_EQ (lagOf (delayed.wetL, base.lag, base.lag + 1000).lag, base.lag + 480);

    // The doubling taps have no extra sample: 14 ms and 23 ms behind the synthesis, one sample
    // less than a voice with that delay. Each side carries its own tap at 0.95 and the other at 0.2.
    auto doubled = MixRig (input);
    // No voice is switched on, so the wet sums carry only the doubling pair.
    doubled.params.dbl = 1.0f;
    doubled.prepare();
    doubled.run (1, 24000);
    const auto left = lagOf (doubled.wetL, base.lag, base.lag + 1500), right = lagOf (doubled.wetR, base.lag, base.lag + 1500);
    // 14 ms is 672 samples and 23 ms is 1104, each one sample earlier than the plain voice's lag.
    EXPECT_EQ (left.lag, base.lag - 1 + 672);
    EXPECT_EQ (right.lag, base.lag - 1 + 1104);

    // Against the input, a side holding 0.95 of its own tap and 0.2 of the other correlates at
    // 0.95 / 0.971 ≈ 0.978.
    const double nearTap = 0.95 / std::sqrt (0.95 * 0.95 + 0.2 * 0.2);
    EXPECT_NEAR (left.correlation, nearTap, 0.02);
    EXPECT_NEAR (right.correlation, nearTap, 0.02);
    // 0.75 × hypot (0.95, 0.2) ≈ 0.728 of the input's RMS.
    EXPECT_NEAR (rms (doubled.wetL, 12000, 24000) / rms (input, 12000, 24000), 0.75 * std::hypot (0.95, 0.2), 0.02);
}

TEST (VoiceMix, DoublingPairIsIdleWhileItsGainIsZero)
{
    auto rig = noiseRig (6000);
    rig.voice (0).prepare();
    rig.run (1, 3000);
    EXPECT_EQ (rig.mix.doublingShiftA(), 0.0f); // never rendered, so never detuned
    EXPECT_EQ (rig.mix.doublingShiftB(), 0.0f);

    // Raising the doubling amount between runs reaches the mix through the next block's
    // setBlockTargets.
    rig.params.dbl = 0.5f;
    rig.run (3000, 6000);
    EXPECT_NE (rig.mix.doublingShiftA(), 0.0f);
}

TEST (VoiceMix, HumaniseDepthZeroKeepsEveryOffsetExactlyZero)
{
    // A 220 Hz tone with voiced marks every 48000 / 220 ≈ 218.18 samples.
    auto rig = MixRig (sungTone (220.0, rate, 30000), rate / 220.0, true);
    for (int k = 0; k < 4; ++k)
        rig.voice (k);
    rig.params.dbl = 0.5f;
    rig.prepare();

    bool allZero = true;
    rig.run (1, 30000, [&] (int)
    {
        for (int k = 0; k < 4; ++k)
            allZero = allZero && rig.mix.humanisePitch (k) == 0.0f && rig.mix.humaniseTime (k) == 0.0f;
    });
    EXPECT_TRUE (allZero);
    // With no humanising, the pair sits at fixed shifts of exactly 0.07 and -0.08.
    EXPECT_EQ (rig.mix.doublingShiftA(), 0.07f);
    EXPECT_EQ (rig.mix.doublingShiftB(), -0.08f);
}

namespace
{
/** The humaniser's generator, written out independently. */
struct Xorshift
{
    uint32_t x = 0x9e3779b9u;
    float next()
    {
        // Xorshift32 with shifts 13, 17 and 5. The state is never zero, so the sequence cannot
        // stall.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Scales the low 24 bits by 2^24 - 1, so both 0 and 1 can be returned.
        return (float) (x & 0xFFFFFFu) / 16777215.0f;
    }
};
} // namespace

TEST (VoiceMix, HumaniserDrawsInVoiceOrderAndItsSeedSurvivesPrepare)
{
    auto rig = noiseRig (4000);
    const std::array<float, 4> depth { 1.0f, 0.5f, 0.25f, 0.8f };
    for (int k = 0; k < 4; ++k)
        rig.params.voices[(size_t) k].humanise = depth[(size_t) k];

    Xorshift generator;
    // One-pole coefficient for a 0.25 s time constant at 48 kHz: 1 - e^(-1/12000) ≈ 8.33e-5. After
    // one sample from zero, the offset is target × coefficient.
    const float coefficient = (float) (1.0 - std::exp (-1.0 / (rate * 0.25)));
    // Prepare does not reseed, so the second round's draws continue the first round's sequence.
    for (int round = 0; round < 2; ++round) // a second prepare continues the sequence
    {
        rig.prepare();
        // A one-sample run makes one block draw and one smoothing step.
        rig.run (1, 2); // one block's draw, one sample of smoothing
        for (int k = 0; k < 4; ++k)
        {
            // Each voice draws three values in order: the timer's, then pitch, then time.
            generator.next(); // the timer's draw
            // Pitch target in ±0.14 × depth: voice 1, at depth 0.5, stays within ±0.07.
            const float pitchTarget = depth[(size_t) k] * 0.14f * (2.0f * generator.next() - 1.0f);
            // Time target of up to 14 ms × depth in samples: at depth 1, between 0 and 672.
            const float timeTarget = depth[(size_t) k] * 14.0f * generator.next() * (float) rate * 0.001f;
            EXPECT_NEAR (rig.mix.humanisePitch (k), pitchTarget * coefficient, 1e-9f) << "voice " << k << " round " << round;
            EXPECT_NEAR (rig.mix.humaniseTime (k), timeTarget * coefficient, 1e-6f) << "voice " << k << " round " << round;
        }
    }
}

TEST (VoiceMix, HumaniseOffsetsStayWithinTheirRanges)
{
    auto rig = noiseRig (30000);
    for (auto& v : rig.params.voices)
        v.humanise = 1.0f;
    rig.prepare();

    float lowPitch = 0.0f, highPitch = 0.0f, lowTime = 0.0f, highTime = 0.0f;
    for (int pass = 0; pass < 8; ++pass) // about 5 s of draws
        rig.run (1, 30000, [&] (int)
        {
            for (int k = 0; k < 4; ++k)
            {
                lowPitch = std::min (lowPitch, rig.mix.humanisePitch (k));
                highPitch = std::max (highPitch, rig.mix.humanisePitch (k));
                lowTime = std::min (lowTime, rig.mix.humaniseTime (k));
                highTime = std::max (highTime, rig.mix.humaniseTime (k));
            }
        });
    EXPECT_GE (lowPitch, -0.14f);
    EXPECT_LE (highPitch, 0.14f);
    // The inner bounds make sure the draws actually move the offsets, not only that they stay
    // inside the limits.
    EXPECT_LT (lowPitch, -0.02f);
    EXPECT_GT (highPitch, 0.02f);
    EXPECT_GE (lowTime, 0.0f);
    // 14 ms at 48 samples per ms is 672 samples.
    EXPECT_LE (highTime, 14.0f * 48.0f);
    EXPECT_GT (highTime, 100.0f);
}

namespace
{
/** Gain of the harmony bus for a sine at hz, after the air settings are applied in order. */
double busGain (const std::vector<float>& airSequence, double hz)
{
    BlockParameters params;
    params.harm = 0.8f; // bus level exactly 1
    VoiceMix mix;
    mix.prepare (rate, params);
    // Each air value goes through setBlockTargets in turn, so the shelf left in place depends on
    // the whole sequence of moves.
    for (float air : airSequence)
    {
        params.air = air;
        mix.setBlockTargets (params, {});
    }

    // 9600 samples is 0.2 s; the gain is measured over the second half.
    const auto in = sine (hz, rate, 9600);
    std::vector<float> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        float r = 0.0f;
        // Only the left wet input is fed; the dry inputs and the right channel stay at zero.
        mix.mixOutput (in[i], 0.0f, 0.0f, 0.0f, out[i], r);
    }
    return rms (out, 4800, 9600) / rms (in, 4800, 9600);
}
} // namespace

TEST (VoiceMix, AirShelfIsFlatAtZeroAndLiftsOnlyTheTop)
{
    EXPECT_NEAR (busGain ({ 0.0f }, 16000.0), 1.0, 1e-6);
    EXPECT_NEAR (busGain ({ 0.0f }, 200.0), 1.0, 1e-6);
    EXPECT_NEAR (20.0 * std::log10 (busGain ({ 1.0f }, 18000.0)), 9.0, 0.3);
    EXPECT_NEAR (20.0 * std::log10 (busGain ({ 1.0f }, 200.0)), 0.0, 0.05);

    // Moves of 0.002 or less keep the old design; a larger move redesigns.
    EXPECT_NEAR (busGain ({ 0.0f, 0.0015f }, 18000.0), 1.0, 1e-6);
    // 0.0015 is within 0.002 of the design at 0, so it is kept. 0.003 then differs by 0.003, which
    // redesigns: 0.003 × 9 dB = 0.027 dB, a gain of about 1.0031.
    EXPECT_NEAR (busGain ({ 0.0f, 0.0015f, 0.0030f }, 18000.0), std::pow (10.0, 0.003 * 9.0 / 20.0), 2e-4);
}

TEST (VoiceMix, OutputModeAndBypassCrossfades)
{
    BlockParameters params;
    params.harm = 0.8f;
    VoiceMix mix;
    mix.prepare (rate, params);

    auto settle = [&] (float wet, float dry)
    {
        mix.setBlockTargets (params, {});
        float l = 0.0f, r = 0.0f;
        // 96000 samples (2 s) let each crossfade reach its end, so the outputs can be compared
        // exactly.
        for (int i = 0; i < 96000; ++i)
            mix.mixOutput (wet, wet, dry, -dry, l, r);
        return std::pair (l, r);
    };

    // Wet plus dry: 0.25 + 0.5 on the left and 0.25 - 0.5 on the right.
    EXPECT_EQ (settle (0.25f, 0.5f), std::pair (0.75f, -0.25f)); // voice and harmonies
    params.harmoniesOnly = true;
    EXPECT_EQ (settle (0.25f, 0.5f), std::pair (0.25f, 0.25f));  // harmonies only
    params.bypass = true;
    EXPECT_EQ (settle (0.25f, 0.5f), std::pair (0.5f, -0.5f));   // the dry input alone
}

struct GlideCase
{
    float glideMs;
    int samples;
    float expectedFraction; // of the way from 0 to the new shift
};

std::ostream& operator<< (std::ostream& os, const GlideCase& c) { return os << "glide" << c.glideMs << "_after" << c.samples; }

class VoiceMixGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P (VoiceMixGlide, ShiftSlidesWithTheGlideTimeOrJumps)
{
    const auto c = GetParam();
    // Two extra samples let run (1, 1 + samples) pass the length check in run.
    auto rig = noiseRig (c.samples + 2);
    rig.voice (0);
    rig.params.glideMs = c.glideMs;
    rig.prepare();
    // Set after prepare, so the shift starts at 0 and glides toward 7.
    rig.shift[0] = 7.0f;
    rig.run (1, 1 + c.samples);
    EXPECT_NEAR (rig.mix.currentShift (0) / 7.0f, c.expectedFraction, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (Times, VoiceMixGlide,
                          ::testing::Values (GlideCase { 0.0f, 1, 1.0f }, GlideCase { 0.49f, 1, 1.0f },
                                             GlideCase { 30.0f, 1440, 0.6321f },   // one time constant
                                             GlideCase { 200.0f, 9600, 0.6321f }, GlideCase { 30.0f, 7200, 0.9933f }));
