#include "model/HarmonyMode.h"
#include "support/Measure.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"
#include "support/FormantEnvelope.h"
#include "support/SungVowels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lira;
using namespace lira::test;

// One harmony voice alone, in MIDI mode at an exact interval, against the singer it copies: a pure
// tone and a soft "u" (its energy in the fundamental) are the inputs a grain-by-grain shifter
// loses at the octaves.

namespace
{
constexpr double rate = 48000.0;
constexpr int sungNote = 57; // A3, 220 Hz
constexpr double seconds = 1.5;

enum class Input
{
    tone,
    u
};

std::vector<float> singerFor (Input input)
{
    if (input == Input::tone)
        return pureTone (noteToHz (sungNote), seconds, rate, 0.3f, 0.0, 0.0).audio;
    return sing ({ { noteToHz (sungNote), Vowel::u, seconds, 0.0, 0.0 } }, rate, steadyVoice(), 0.0).audio;
}

/** The voice alone, holding the note interval semitones from the sung one. */
std::vector<float> voiceAlone (const std::vector<float>& singer, int interval, float timbre = 0.0f)
{
    OfflineRunner runner;
    runner.set ("mode", choiceValueOf (HarmonyMode::midi));
    runner.set ("outmode", 1.0f);
    runner.set ("dbl", 0.0f);
    runner.set ("air", 0.0f);
    runner.set ("harm", 0.8f); // a bus gain of one
    runner.set ("v0_lvl", 0.0f);
    runner.set ("v0_pan", 0.0f);
    runner.set ("v0_hum", 0.0f);
    runner.set ("v0_tim", timbre);
    for (int k = 1; k < 4; ++k)
        runner.set ("v" + juce::String (k) + "_on", 0.0f);
    return runner.runMono (singer, { { 0, juce::MidiMessage::noteOn (1, sungNote + interval, (juce::uint8) 100) } });
}

/** The steady last half second. */
std::vector<float> steady (const std::vector<float>& x) { return { x.end() - (int) (rate * 0.5), x.end() }; }

double levelDb (const std::vector<float>& x, const std::vector<float>& reference)
{
    return 20.0 * std::log10 (rms (x, 0, (int) x.size()) / rms (reference, 0, (int) reference.size()));
}

/** Max - min of the 5-ms RMS envelope, in dB. */
double envelopeRippleDb (const std::vector<float>& x) { return envelopeDepthDb (x, 0, (int) x.size(), (int) (rate * 0.005)); }
} // namespace

struct IntervalCase
{
    Input input;
    int interval;
};

std::ostream& operator<< (std::ostream& os, const IntervalCase& c)
{
    return os << (c.input == Input::tone ? "tone" : "u") << (c.interval < 0 ? "_down" : "_up") << std::abs (c.interval);
}

class HarmonyInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P (HarmonyInterval, RightPitchAtTheUnisonLevel)
{
    const auto c = GetParam();
    const auto singer = singerFor (c.input);
    const auto unison = steady (voiceAlone (singer, 0));
    const auto shifted = steady (voiceAlone (singer, c.interval));

    const double target = noteToHz (sungNote + c.interval);
    EXPECT_NEAR (centsBetween (estimatePitchHz (shifted, rate, 50.0, 1500.0), target), 0.0, 5.0);
    EXPECT_NEAR (levelDb (shifted, unison), 0.0, 1.5);
}

INSTANTIATE_TEST_SUITE_P (Octaves, HarmonyInterval,
                          ::testing::Values (IntervalCase { Input::tone, 12 }, IntervalCase { Input::tone, -12 },
                                             IntervalCase { Input::u, 12 }, IntervalCase { Input::u, -12 },
                                             IntervalCase { Input::tone, 7 }, IntervalCase { Input::u, -24 }),
                          [] (const auto& testCase)
                          {
                              std::ostringstream name;
                              name << testCase.param;
                              return name.str();
                          });

class HarmonyBelow : public ::testing::TestWithParam<int> {};

TEST_P (HarmonyBelow, SteadyToneShiftedDownHasNoGaps)
{
    // A sine at the target pitch already ripples under a 5-ms window once its period is longer.
    const auto shifted = steady (voiceAlone (singerFor (Input::tone), GetParam()));
    const auto ideal = sine (noteToHz (sungNote + GetParam()), rate, (int) shifted.size());
    EXPECT_LT (envelopeRippleDb (shifted), envelopeRippleDb (ideal) + 1.0);
}

INSTANTIATE_TEST_SUITE_P (Intervals, HarmonyBelow, ::testing::Values (-3, -7, -12, -24));

TEST (HarmonyInterval, UnisonReproducesTheSinger)
{
    // Fundamental oscillator plus the grains of the rest give the singer back, a latency later.
    const auto singer = sing ({ { noteToHz (sungNote), Vowel::a, seconds, 0.0, 0.0 } }, rate, steadyVoice(), 0.0).audio;
    const auto out = voiceAlone (singer, 0);

    OfflineRunner reference;
    const int latency = reference.processor().getLatencySamples();
    const int from = (int) (rate * 0.5), to = (int) singer.size();
    const auto match = bestLag (out, singer, latency - 120, latency + 120, from, to);
    EXPECT_GT (match.correlation, 0.995);
    EXPECT_NEAR (20.0 * std::log10 (rms (out, from, to) / rms (singer, from - match.lag, to - match.lag)), -3.0, 0.5)
        << "a centred voice is -3 dB per side";
}

struct TimbreCase
{
    int interval;
    float timbre;
};

std::ostream& operator<< (std::ostream& os, const TimbreCase& c) { return os << c.interval << "_timbre" << c.timbre; }

class HarmonyTimbre : public ::testing::TestWithParam<TimbreCase> {};

TEST_P (HarmonyTimbre, MovesTheFormantsNotThePitch)
{
    const auto c = GetParam();
    const auto singer = sing ({ { noteToHz (sungNote), Vowel::a, seconds, 0.0, 0.0 } }, rate, steadyVoice(), 0.0).audio;
    const auto plain = steady (voiceAlone (singer, c.interval));
    const auto moved = steady (voiceAlone (singer, c.interval, c.timbre));

    const double target = noteToHz (sungNote + c.interval);
    EXPECT_NEAR (centsBetween (estimatePitchHz (moved, rate, 50.0, 1500.0), target), 0.0, 5.0);

    // The spectral envelope over the harmonics above the fundamental follows the formants.
    const auto envelope = [&] (const std::vector<float>& x) { return harmonicEnvelope (x, 0, (int) x.size(), target, rate); };
    EXPECT_NEAR (envelopeShiftSemitones (envelope (moved), envelope (plain)), c.timbre, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Intervals, HarmonyTimbre,
                          ::testing::Values (TimbreCase { 12, 6.0f }, TimbreCase { 12, -6.0f }, TimbreCase { 7, -6.0f },
                                             TimbreCase { -12, 6.0f }, TimbreCase { -12, -6.0f }, TimbreCase { 0, 6.0f }));
