// Loads arbitrary bytes as a user preset file. A load either applies the file (and takes its name) or
// changes nothing; it never touches the key, scale, output mode or bypass, and never leaves a
// parameter outside its range or non-finite.
#include "engine/LiraProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "check failed: %s\n", what);
        std::abort();
    }
}

juce::File makeTemporaryHome()
{
    // The presets folder lives under HOME; keep the run away from the real one.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("lira-fuzz-home", {}, false);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    return home;
}

struct Fixture
{
    juce::File home = makeTemporaryHome();
    juce::ScopedJuceInitialiser_GUI framework;
    LiraProcessor processor;
    juce::File file = lira::PresetManager::getPresetsFolder().getChildFile ("fuzz.vexp");
};

Fixture& fixture()
{
    static auto* instance = new Fixture(); // kept for the whole run
    return *instance;
}

std::map<juce::String, float> values (LiraProcessor& processor)
{
    std::map<juce::String, float> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result[ranged->paramID] = processor.parameters.getRawParameterValue (ranged->paramID)->load();
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    auto& processor = f.processor;
    auto& presets = *processor.presetManager;

    presets.applyFactoryPreset (0);
    for (const auto& [id, value] : { std::pair { "root", 4.0f }, { "scale", 5.0f }, { "outmode", 1.0f }, { "bypass", 1.0f } })
        processor.setParameterValue (id, value);
    presets.setCurrentPresetName ("antes");
    const auto before = values (processor);

    if (! f.file.replaceWithData (data, size))
        return 0;

    const bool loaded = presets.loadUserPreset (f.file);

    const auto after = values (processor);
    for (const auto& [id, value] : after)
        check (std::isfinite (value), "finite value");
    for (auto* parameter : processor.getParameters())
        check (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f, "normalised value in range");
    for (const char* id : { "root", "scale", "outmode", "bypass" })
        check (after.at (id) == before.at (id), "excluded id untouched");

    if (loaded)
        check (presets.getCurrentPresetName() == "fuzz", "name from the file");
    else
        check (after == before && presets.getCurrentPresetName() == "antes", "refused file changes nothing");
    return 0;
}
