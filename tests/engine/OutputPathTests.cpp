// The dry path: with the voices out of the way the output is exactly the input delayed by the
// latency, whatever the layout, the rate and the block sizes a host uses.
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include "engine/Latency.h"

#include <gtest/gtest.h>

using namespace lira;
using namespace lira::test;

namespace
{
enum class Setting
{
    bypassBeforePrepare, // no crossfade from the voices ever runs: exact from the first sample
    bypassWhilePlaying,  // exact once the bypass crossfade has finished
    voicesOff,           // every voice switched off while playing; the output mode decides the dry gain
};

struct DryPathCase
{
    const char* name;
    OfflineRunner::Options layout; // the block size announced at prepare
    int playedBlock;               // what the host then passes, which may be longer
    Setting setting;
    float outmode;
    float dryGain;
};

void PrintTo (const DryPathCase& c, std::ostream* os) { *os << c.name; }

class DryPath : public ::testing::TestWithParam<DryPathCase> {};

TEST_P (DryPath, IsTheInputDelayedByExactlyTheLatency)
{
    const auto& c = GetParam();
    const double rate = c.layout.sampleRate;
    const int length = (int) (2.0 * rate);
    const int settled = c.setting == Setting::bypassBeforePrepare ? 0 : (int) (1.5 * rate); // crossfades long finished

    OfflineRunner runner ({ rate, c.playedBlock, c.layout.inputChannels, c.layout.outputChannels });
    if (c.setting == Setting::bypassBeforePrepare)
        runner.set ("bypass", 1.0f);
    runner.processor().setRateAndBufferSizeDetails (rate, c.layout.blockSize);
    runner.processor().prepareToPlay (rate, c.layout.blockSize);

    runner.set ("outmode", c.outmode);
    if (c.setting == Setting::bypassWhilePlaying)
        runner.set ("bypass", 1.0f);
    if (c.setting == Setting::voicesOff)
        for (int v = 0; v < lira::numVoices; ++v)
            runner.set ("v" + juce::String (v) + "_on", 0.0f);

    std::vector<std::vector<float>> input { sungTone (220.0, rate, length, 0.5f, 30.0) };
    if (c.layout.inputChannels == 2)
        input.push_back (sine (330.0, rate, length, 0.3f));
    const auto out = runner.run (input);
    ASSERT_EQ ((int) out.size(), c.layout.outputChannels);

    const int latency = latencySamplesAt (rate);
    ASSERT_EQ (runner.processor().getLatencySamples(), latency);
    for (size_t ch = 0; ch < out.size(); ++ch)
    {
        const auto& in = input[std::min (ch, input.size() - 1)]; // a mono input feeds both outputs
        for (int t = settled; t < length; ++t)
        {
            const float expected = t >= latency ? c.dryGain * in[(size_t) (t - latency)] : 0.0f;
            ASSERT_EQ (out[ch][(size_t) t], expected) << "channel " << ch << ", sample " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (LayoutsRatesAndSettings, DryPath, ::testing::Values (
    DryPathCase { "StereoBypassAt44k1", { 44100.0, 480, 2, 2 }, 480, Setting::bypassBeforePrepare, 0.0f, 1.0f },
    DryPathCase { "StereoBypassAt48k", { 48000.0, 480, 2, 2 }, 480, Setting::bypassBeforePrepare, 0.0f, 1.0f },
    DryPathCase { "MonoInFeedsBothOutputs", { 48000.0, 512, 1, 2 }, 512, Setting::bypassBeforePrepare, 0.0f, 1.0f },
    DryPathCase { "MonoOutWritesTheLeftMix", { 48000.0, 256, 1, 1 }, 256, Setting::bypassBeforePrepare, 0.0f, 1.0f },
    DryPathCase { "BlocksLongerThanAnnounced", { 48000.0, 64, 2, 2 }, 8192, Setting::bypassBeforePrepare, 0.0f, 1.0f },
    DryPathCase { "BypassEngagedWhilePlaying", { 48000.0, 512, 2, 2 }, 512, Setting::bypassWhilePlaying, 0.0f, 1.0f },
    DryPathCase { "VoicesOffKeepTheDryVoiceAtUnity", { 48000.0, 512, 2, 2 }, 512, Setting::voicesOff, 0.0f, 1.0f },
    DryPathCase { "VoicesOffWithHarmoniesOnlyIsSilent", { 48000.0, 512, 2, 2 }, 512, Setting::voicesOff, 1.0f, 0.0f }),
    [] (const ::testing::TestParamInfo<DryPathCase>& testCase) { return std::string (testCase.param.name); });
} // namespace
