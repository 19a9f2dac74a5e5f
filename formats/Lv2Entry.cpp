// LIRA's LV2 entry point.
//
// LV2 hosts call deactivate() and activate() on the same instance when a track is switched off and
// on, or to flush a plug-in before a render, and LV2 defines activate() as "start afresh". The
// framework's LV2 wrapper (JUCE 7.0.5) leaves activate() empty, so LIRA would carry on with the
// audio it held before: a burst of old voice after re-enabling, and renders that depend on how
// long the session idled. This entry point hands hosts the framework's descriptor with activate()
// wired to the processor's reset(). The build renames the framework's own entry point to
// juce_lv2_descriptor, so this file undoes that name for itself.
#undef lv2_descriptor

#include "engine/LiraProcessor.h"
#include "formats/Lv2InstanceRegistry.h"

#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/core/lv2.h>

extern "C" const LV2_Descriptor* juce_lv2_descriptor (uint32_t index);

namespace
{
const LV2_Descriptor* framework() { return juce_lv2_descriptor (0); }

// Which processor belongs to which instance, looked up without a lock by activate().
lira::Lv2InstanceRegistry<LiraProcessor> processors;

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const auto* before = LiraProcessor::newestOnThisThread();
    const auto handle = framework()->instantiate (framework(), sampleRate, bundlePath, features);
    auto* created = LiraProcessor::newestOnThisThread();
    if (handle == nullptr || created == nullptr || created == before)
        return handle;

    processors.add (handle, created);
    return handle;
}

void activate (LV2_Handle handle)
{
    if (auto* processor = processors.find (handle))
        processor->reset();
    framework()->activate (handle);
}

void cleanup (LV2_Handle handle)
{
    processors.remove (handle);
    framework()->cleanup (handle);
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor descriptor = []
    {
        auto d = *framework();
        d.instantiate = instantiate;
        d.activate = activate;
        d.cleanup = cleanup;
        return d;
    }();
    return index == 0 ? &descriptor : nullptr;
}
