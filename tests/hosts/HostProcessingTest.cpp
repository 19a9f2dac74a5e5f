// Audio through the hosted plug-in: block sizes, rates, bypass and MIDI-driven harmony.
#include "HostFixture.h"

#include "engine/Latency.h"
#include "support/Signals.h"

#include <cmath>

namespace lira::hosttest
{
namespace
{
    float peak (const std::vector<float>& x, size_t from = 0)
    {
        float p = 0.0f;
        for (size_t i = from; i < x.size(); ++i)
            p = std::max (p, std::abs (x[i]));
        return p;
    }

    bool allFinite (const std::vector<float>& x)
    {
        return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
    }

    double rms (const std::vector<float>& x, size_t from)
    {
        double sum = 0.0;
        for (size_t i = from; i < x.size(); ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) std::max<size_t> (1, x.size() - from));
    }

    void prepare (juce::AudioPluginInstance& plugin, double rate, int blockSize)
    {
        plugin.setPlayConfigDetails (2, 2, rate, blockSize);
        plugin.prepareToPlay (rate, blockSize);
    }
} // namespace

class HostProcessing : public EachFormat
{
};

TEST_P (HostProcessing, ProcessesSungInputAtSeveralRatesAndBlockSizes)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 32, 256, 1024 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
            prepare (*plugin, rate, blockSize);
            const auto input = lira::test::sungTone (220.0, rate, (int) (rate * 0.5));
            const auto out = render (*plugin, input, blockSize);
            EXPECT_TRUE (allFinite (out.left) && allFinite (out.right));
            EXPECT_LT (std::max (peak (out.left), peak (out.right)), 4.0f);
            // The dry voice comes through (delayed by the latency) with the harmonies added.
            EXPECT_GT (rms (out.left, out.left.size() / 2), 0.02);
            plugin->releaseResources();
        }
    }
}

TEST_P (HostProcessing, BypassPassesTheInputDelayedByTheLatency)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    prepare (*plugin, 48000.0, 512);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // The LV2 host's bypass is the inverted "enabled" port; either way 1 means bypassed.
    bypass->setValueNotifyingHost (1.0f);
    render (*plugin, std::vector<float> (512, 0.0f), 512); // an LV2 host learns the latency from a run
    pumpMessages (20);

    const int latency = plugin->getLatencySamples();
    EXPECT_EQ (latency, latencySamplesAt (48000.0));
    const auto input = lira::test::sine (330.0, 48000.0, 48000, 0.5f);
    const auto out = render (*plugin, input, 512);
    // After the bypass crossfade has settled, out[n] == in[n - latency].
    for (size_t n = 24000; n < input.size(); n += 97)
    {
        ASSERT_NEAR (out.left[n], input[n - (size_t) latency], 1.0e-4f) << "sample " << n;
        ASSERT_NEAR (out.right[n], input[n - (size_t) latency], 1.0e-4f) << "sample " << n;
    }
}

TEST_P (HostProcessing, MidiNotesReachThePlugInInMidiMode)
{
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    prepare (*plugin, 48000.0, 256);
    // MIDI harmony only: the harmonies-only output is silent until a key is held.
    setRealValue (*findByName (*plugin, "Modo"), 1.0f);
    setRealValue (*findByName (*plugin, "Salida"), 1.0f);
    pumpMessages (20);

    const auto input = lira::test::sungTone (220.0, 48000.0, 48000);
    const auto silent = render (*plugin, input, 256);
    const std::vector<std::pair<int, juce::MidiMessage>> midi { { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) } };
    const auto held = render (*plugin, input, 256, midi);

    EXPECT_LT (rms (silent.left, 24000), 0.005);
    EXPECT_GT (rms (held.left, 24000), 0.02);
}

TEST_P (HostProcessing, NothingFromBeforeARestartComesOutAfterIt)
{
    // Hosts stop and restart a plug-in when a track is switched off and on or before a render; what
    // was sung before must not play again afterwards. (This framework's LV2 host builds a new
    // instance on prepare; LV2's deactivate/activate on one instance is checked inside Ardour.)
    auto plugin = loadLira (GetParam());
    ASSERT_NE (plugin, nullptr);
    prepare (*plugin, 48000.0, 512);
    render (*plugin, lira::test::sungTone (220.0, 48000.0, 24000), 512);
    plugin->releaseResources();

    prepare (*plugin, 48000.0, 512);
    const auto out = render (*plugin, std::vector<float> (8192, 0.0f), 512);
    EXPECT_LT (std::max (peak (out.left), peak (out.right)), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostProcessing, ::testing::Values (Format::vst3, Format::lv2), formatTestName);
} // namespace lira::hosttest
