#include "support/Measure.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace lira;
using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 96000;
constexpr int settled = 72000; // 1.5 s: every crossfade has long finished

OfflineRunner stereoRunner() { return OfflineRunner ({ rate, 512, 2, 2 }); }
} // namespace

TEST (OutputPath, BypassSettlesToTheExactInputDelayedByTheLatency)
{
    auto runner = stereoRunner();
    runner.set ("bypass", 1.0f);
    const std::vector<std::vector<float>> input { sungTone (220.0, rate, length), sine (330.0, rate, length, 0.3f) };
    const auto out = runner.run (input);
    const int latency = runner.processor().getLatencySamples();
    ASSERT_EQ (latency, 1344);

    for (size_t ch = 0; ch < 2; ++ch)
        for (int t = settled; t < length; ++t)
            ASSERT_EQ (out[ch][(size_t) t], input[ch][(size_t) (t - latency)]) << "channel " << ch << " sample " << t;
}

struct OutputModeCase
{
    float outmode;
    float dryGain; // what reaches the output of the input, with no harmony voice on
};

std::ostream& operator<< (std::ostream& os, const OutputModeCase& c) { return os << "outmode" << c.outmode; }

class OutputMode : public ::testing::TestWithParam<OutputModeCase> {};

TEST_P (OutputMode, DryVoiceAtUnityOrRemoved)
{
    auto runner = stereoRunner();
    runner.set ("outmode", GetParam().outmode);
    for (int k = 0; k < 4; ++k)
        runner.set ("v" + juce::String (k) + "_on", 0.0f);
    const std::vector<std::vector<float>> input { sungTone (220.0, rate, length), sine (330.0, rate, length, 0.3f) };
    const auto out = runner.run (input);
    const int latency = runner.processor().getLatencySamples();

    for (size_t ch = 0; ch < 2; ++ch)
        for (int t = settled; t < length; ++t)
            ASSERT_EQ (out[ch][(size_t) t], GetParam().dryGain * input[ch][(size_t) (t - latency)]) << "channel " << ch << " sample " << t;
}

INSTANTIATE_TEST_SUITE_P (Modes, OutputMode, ::testing::Values (OutputModeCase { 0.0f, 1.0f }, OutputModeCase { 1.0f, 0.0f }));
