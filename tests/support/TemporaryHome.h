#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace lira::test
{
/** A fresh, empty home folder for as long as the object lives, removed with everything in it at the
    end. The settings folder (user presets, window size, GPU choice) moves into it, to the place a
    user's would have under this home (Documents/QK-SONIDO/LIRA), so no test reads or writes a real
    user's settings. Homes nest: the end of one gives back the settings folder chosen before.

    Programs a test starts, and plug-in bundles it loads, carry their own copy of the code and find
    their folders through HOME: Reach::environment points HOME and XDG_CONFIG_HOME into the folder
    too, and puts them back at the end. */
class TemporaryHome
{
public:
    enum class Reach
    {
        settingsFolder,
        environment
    };

    explicit TemporaryHome (Reach reach = Reach::settingsFolder);
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    juce::File settingsFile (const char* name) const { return settingsFolder.getChildFile (name); }

    /** Writes a settings file's bytes exactly as given. */
    void writeSetting (const char* name, const char* text) const;
    juce::String readSetting (const char* name) const { return settingsFile (name).loadFileAsString(); }

    const juce::File folder;
    const juce::File settingsFolder;

private:
    const Reach reach;
    juce::File previousSettingsFolder;
    std::optional<std::string> previousHome, previousConfigHome;
};
} // namespace lira::test
