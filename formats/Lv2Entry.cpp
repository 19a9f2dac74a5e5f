// LIRA's LV2 entry point.
//
// LV2 hosts call deactivate() and activate() on the same instance when a track is switched off and
// on, or to flush a plug-in before a render, and LV2 defines activate() as "start afresh". The
// framework's LV2 wrapper (JUCE 7.0.5) leaves activate() empty, so LIRA would carry on with the
// audio it held before: a burst of old voice after re-enabling, and renders that depend on how
// long the session idled. This entry point hands hosts the framework's descriptor with activate()
// wired to the processor's reset(). The build renames the framework's own entry point to
// juce_lv2_descriptor, so this file undoes that name for itself.
//
// It also gives the chord source ("Acordes") its ports at the end of the port list, where the
// dsp.ttl puts them (see Lv2PortOrder.h): connect_port turns the host's indices into the
// framework's. The framework reads every audio input it has, connected or not, and LV2 lets hosts
// leave these optional ports unconnected, so until a host connects one it reads a silent buffer.
#undef lv2_descriptor

#include "engine/LiraProcessor.h"
#include "formats/Lv2InstanceRegistry.h"
#include "formats/Lv2PortOrder.h"

#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/core/lv2.h>

#include <algorithm>
#include <memory>
#include <vector>

extern "C" const LV2_Descriptor* juce_lv2_descriptor (uint32_t index);

namespace
{
const LV2_Descriptor* framework() { return juce_lv2_descriptor (0); }

struct Instance
{
    LiraProcessor* processor = nullptr;
    lira::Lv2PortOrder ports;
    std::vector<float> silence; // a whole block, read by the chord ports the host has not connected
};

// Each instance's processor and ports, looked up without a lock by activate() and connect_port().
lira::Lv2InstanceRegistry<Instance> instances;

lira::Lv2PortOrder portOrderOf (const LiraProcessor& processor)
{
    // Besides the audio ports the framework has five: two atom ports and the latency, free-wheeling
    // and enabled control ports.
    constexpr int frameworkOtherPorts = 5;
    const int chordInputs = processor.getBusCount (true) > 1 ? processor.getChannelCountOfBus (true, 1) : 0;
    return { processor.getMainBusNumInputChannels(), chordInputs,
             processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels() + frameworkOtherPorts };
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const auto* before = LiraProcessor::newestOnThisThread();
    const auto handle = framework()->instantiate (framework(), sampleRate, bundlePath, features);
    auto* created = LiraProcessor::newestOnThisThread();
    if (handle == nullptr || created == nullptr || created == before)
        return handle;

    auto instance = std::make_unique<Instance>();
    instance->processor = created;
    instance->ports = portOrderOf (*created);
    // The framework prepared the processor for the host's largest block.
    instance->silence.assign ((size_t) std::max (1, created->getBlockSize()), 0.0f);
    for (int i = 0; i < instance->ports.chordInputs; ++i)
        framework()->connect_port (handle, (uint32_t) (instance->ports.mainInputs + i), instance->silence.data());
    instances.add (handle, instance.release());
    return handle;
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto* instance = instances.find (handle);
    if (instance == nullptr)
    {
        framework()->connect_port (handle, port, data);
        return;
    }
    const auto& ports = instance->ports;
    if (data == nullptr && ports.isChordPort ((int) port))
        data = instance->silence.data();
    framework()->connect_port (handle, (uint32_t) ports.frameworkIndexOf ((int) port), data);
}

void activate (LV2_Handle handle)
{
    if (auto* instance = instances.find (handle))
        instance->processor->reset();
    framework()->activate (handle);
}

void cleanup (LV2_Handle handle)
{
    const std::unique_ptr<Instance> instance (instances.find (handle));
    instances.remove (handle);
    framework()->cleanup (handle);
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor descriptor = []
    {
        auto d = *framework();
        d.instantiate = instantiate;
        d.connect_port = connectPort;
        d.activate = activate;
        d.cleanup = cleanup;
        return d;
    }();
    return index == 0 ? &descriptor : nullptr;
}
