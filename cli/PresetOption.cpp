/*
 * Applies the preset the command line asks for. A file path takes precedence over a name, and a
 * name is matched without regard to case, first against factory presets and then against user
 * preset files.
 */
#include "cli/PresetOption.h"

namespace lira::cli
{
namespace
{
    juce::String loadFile (PresetManager& presets, const juce::File& file)
    {
        if (! file.existsAsFile())
            return "preset file not found: " + file.getFullPathName();
        // Separates a missing file from one the preset manager refuses to load.
        if (! presets.loadUserPreset (file))
            return "not a LIRA preset file: " + file.getFullPathName();
        return {};
    }

    juce::String knownNames (const PresetManager& presets)
    {
        juce::StringArray names;
        for (const auto& preset : presets.getFactoryPresets())
            names.add ("\"" + preset.name + "\"");
        for (const auto& file : PresetManager::listUserPresets())
            names.add ("\"" + file.getFileNameWithoutExtension() + "\"");
        return names.joinIntoString (", ");
    }
} // namespace

juce::String applyPresetOption (LiraProcessor& processor, const Options& options)
{
    auto& presets = *processor.presetManager;

    if (options.presetFile.isNotEmpty())
        return loadFile (presets, juce::File::getCurrentWorkingDirectory().getChildFile (options.presetFile));

    if (options.presetName.isEmpty())
        return {};

    const auto& factory = presets.getFactoryPresets();
    // Factory presets are searched first, so a user preset sharing a factory name is never reached
    // by name.
    for (size_t i = 0; i < factory.size(); ++i)
        if (factory[i].name.equalsIgnoreCase (options.presetName.trim()))
        {
            presets.applyFactoryPreset ((int) i);
            return {};
        }

    for (const auto& file : PresetManager::listUserPresets())
        if (file.getFileNameWithoutExtension().equalsIgnoreCase (options.presetName.trim()))
            return loadFile (presets, file);

    // The error lists every factory and user preset name to choose from.
    return "unknown preset \"" + options.presetName + "\"; known presets: " + knownNames (presets);
}
} // namespace lira::cli
