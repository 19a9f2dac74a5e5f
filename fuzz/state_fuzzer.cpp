// Feeds arbitrary bytes to the processor's state restore, as a host handing back a damaged block would.
// After each input every parameter must hold a finite value inside its range, and the state saved
// next must restore to itself.
#include "engine/LiraProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
struct Fixture
{
    Fixture() { processor.getStateInformation (freshState); }

    juce::ScopedJuceInitialiser_GUI framework;
    LiraProcessor processor;
    juce::MemoryBlock freshState;
};

Fixture& fixture()
{
    static auto* instance = new Fixture(); // kept for the whole run
    return *instance;
}

void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "check failed: %s\n", what);
        std::abort();
    }
}

juce::MemoryBlock save (LiraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    auto& processor = f.processor;

    // Every input starts from the same state, so a finding replays from its own bytes.
    processor.setStateInformation (f.freshState.getData(), (int) f.freshState.getSize());

    processor.setStateInformation (data, (int) std::min<size_t> (size, 1u << 24));

    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();
        check (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f, "normalised value in range");
    }
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            check (std::isfinite (processor.parameters.getRawParameterValue (ranged->paramID)->load()), "finite value");

    const auto first = save (processor);
    processor.setStateInformation (first.getData(), (int) first.getSize());
    check (save (processor) == first, "saved state restores to itself");
    return 0;
}
