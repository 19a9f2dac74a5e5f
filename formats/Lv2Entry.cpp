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

#include <juce_audio_processors/format_types/LV2_SDK/lv2/lv2/core/lv2.h>

#include <array>
#include <atomic>

extern "C" const LV2_Descriptor* juce_lv2_descriptor (uint32_t index);

namespace
{
const LV2_Descriptor* framework() { return juce_lv2_descriptor (0); }

// Which processor belongs to which instance. Hosts may call activate() from their audio thread
// (Ardour does when it flushes plug-ins for an export), so lookups take no lock: a fixed table of
// slots claimed and freed atomically. The calls for one instance never overlap (LV2 puts
// instantiate, activate and cleanup in one threading class), only those of different instances.
struct Slot
{
    std::atomic<LV2_Handle> handle { nullptr };
    std::atomic<LiraProcessor*> processor { nullptr };
};
std::array<Slot, 256> slots; // an instance beyond this many still works, it just is not reset

Slot* slotOf (LV2_Handle handle)
{
    for (auto& slot : slots)
        if (slot.handle.load() == handle)
            return &slot;
    return nullptr;
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    const auto* before = LiraProcessor::newestOnThisThread();
    const auto handle = framework()->instantiate (framework(), sampleRate, bundlePath, features);
    auto* created = LiraProcessor::newestOnThisThread();
    if (handle == nullptr || created == nullptr || created == before)
        return handle;

    for (auto& slot : slots)
    {
        LV2_Handle free = nullptr;
        if (slot.handle.compare_exchange_strong (free, handle))
        {
            slot.processor.store (created);
            break;
        }
    }
    return handle;
}

void activate (LV2_Handle handle)
{
    if (auto* slot = slotOf (handle))
        if (auto* processor = slot->processor.load())
            processor->reset();
    framework()->activate (handle);
}

void cleanup (LV2_Handle handle)
{
    if (auto* slot = slotOf (handle))
    {
        slot->processor.store (nullptr);
        slot->handle.store (nullptr);
    }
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
