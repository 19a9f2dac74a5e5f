/*
 * Loads the LV2 bundle's library with dlopen, takes its first descriptor and instantiates it at 48
 * kHz with a URID map, a maximum block length option and the bounded-block-length feature. Ports 0
 * to 8 are wired to member buffers. run feeds a mono signal into both inputs in blocks of up to
 * 512 samples, resets the atom ports before each block, records the left output and returns the
 * peak. Check ready() before calling anything else; the destructor cleans up the instance before
 * closing the library.
 */
#pragma once

#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/atom/atom.h>
#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/buf-size/buf-size.h>
#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/core/lv2.h>
#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/options/options.h>
#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lira::test
{
// One static table for the whole process: each new URI gets the next id, starting at 1, so 0 is
// never handed out. A repeated URI keeps its first id, because emplace leaves existing entries
// alone. The handle is ignored.
inline LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri)
{
    static std::map<std::string, LV2_URID> ids;
    return ids.emplace (uri, (LV2_URID) ids.size() + 1).first->second;
}

/** One instance of the bundle's plug-in with its ports wired to plain buffers, as a bare LV2 host
    wires them: by the indices the plug-in had before its chord source port, which it leaves unconnected. */
class BareLv2Host
{
public:
    // Also the value the maxBlockLength option points to, and the size of each audio buffer.
    static constexpr int32_t blockSize = 512;

    BareLv2Host()
    {
        // Each early return leaves instance null, so ready() is false and the destructor skips
        // cleanup.
        library = dlopen (LIRA_LV2_BUNDLE "/libLIRA.so", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        auto entry = reinterpret_cast<LV2_Descriptor_Function> (dlsym (library, "lv2_descriptor"));
        // Index 0 selects the library's first plug-in.
        descriptor = entry != nullptr ? entry (0) : nullptr;
        if (descriptor == nullptr)
            return;

        // The option's value points at the static blockSize, which stays valid for the instance's
        // whole life.
        options[0] = { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__maxBlockLength),
                       sizeof (int32_t), mapUri (nullptr, LV2_ATOM__Int), &blockSize };
        // An all-zero entry ends the options list.
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };
        instance = descriptor->instantiate (descriptor, 48000.0, LIRA_LV2_BUNDLE "/", features);
        if (instance == nullptr)
            return;

        // Ports 0 and 1 are the inputs run fills; ports 2 and 3 are the outputs it reads.
        for (uint32_t port = 0; port < 4; ++port)
            descriptor->connect_port (instance, port, audio[port].data());
        descriptor->connect_port (instance, 4, eventsIn.data());
        descriptor->connect_port (instance, 5, eventsOut.data());
        descriptor->connect_port (instance, 6, &latency);
        descriptor->connect_port (instance, 7, &freeWheeling);
        descriptor->connect_port (instance, 8, &enabled);
    }

    ~BareLv2Host()
    {
        // Cleanup must run before dlclose, because the cleanup code lives in the library.
        if (instance != nullptr)
            descriptor->cleanup (instance);
        if (library != nullptr)
            dlclose (library);
    }

    /** The chord source's port: after every port the plug-in had before it. */
    static constexpr uint32_t chordPort = 9;

    bool ready() const { return instance != nullptr; }
    // Lets a test wire extra ports such as chordPort; valid only when ready() is true.
    void connect (uint32_t port, void* data) { descriptor->connect_port (instance, port, data); }
    void activate() { descriptor->activate (instance); }
    void deactivate() { descriptor->deactivate (instance); }

    /** Runs a mono signal through both inputs; returns the loudest output sample. */
    float run (const std::vector<float>& input)
    {
        float loudest = 0.0f;
        for (size_t start = 0; start < input.size(); start += blockSize)
        {
            // The last block may be short: 1000 samples run as 512 and then 488.
            const auto n = (uint32_t) std::min<size_t> (blockSize, input.size() - start);
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n (input.begin() + (long) start, n, audio[(size_t) ch].begin());
            resetEventPorts();
            descriptor->run (instance, n);
            for (int ch = 2; ch < 4; ++ch)
                for (uint32_t i = 0; i < n; ++i)
                    loudest = std::max (loudest, std::abs (audio[(size_t) ch][i]));
            // Only the left output (port 2) is kept.
            recorded.insert (recorded.end(), audio[2].begin(), audio[2].begin() + n);
        }
        return loudest;
    }

    /** Every block's left output so far. */
    std::vector<float> recorded;

private:
    void resetEventPorts()
    {
        // The input becomes an empty sequence each block, so no events from an earlier block are
        // read again.
        auto* in = reinterpret_cast<LV2_Atom_Sequence*> (eventsIn.data());
        in->atom = { sizeof (LV2_Atom_Sequence_Body), mapUri (nullptr, LV2_ATOM__Sequence) };
        in->body = { 0, 0 };
        auto* out = reinterpret_cast<LV2_Atom*> (eventsOut.data());
        *out = { (uint32_t) (eventsOut.size() * sizeof (uint64_t) - sizeof (LV2_Atom)), mapUri (nullptr, LV2_ATOM__Chunk) };
    }

    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;

    LV2_URID_Map map { nullptr, mapUri };
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Options_Option options[2] {};
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };

    std::vector<float> audio[4] { std::vector<float> (blockSize), std::vector<float> (blockSize),
                                  std::vector<float> (blockSize), std::vector<float> (blockSize) };
    // Storing the atoms in uint64_t keeps them 8-byte aligned.
    std::vector<uint64_t> eventsIn = std::vector<uint64_t> (2048), eventsOut = std::vector<uint64_t> (2048);
    // enabled starts at 1.
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
};
} // namespace lira::test
