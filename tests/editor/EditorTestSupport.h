#pragma once

#include "model/SettingsFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace lira::test
{
/** Points HOME at a fresh temporary folder for the lifetime of the object, so the settings folder
    (Documents/QK-SONIDO/LIRA) is created there and never in the real home. */
class TemporaryHome
{
public:
    TemporaryHome() : folder (juce::File::createTempFile ("lira-home"))
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
        {
            previous = old;
            hadPrevious = true;
        }
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadPrevious)
            ::setenv ("HOME", previous.c_str(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

    juce::File settingsFile (const char* name) const { return getSettingsFolder().getChildFile (name); }

    /** Writes a settings file's bytes exactly as given. */
    void writeSetting (const char* name, const char* text) const
    {
        settingsFile (name).replaceWithText (text, false, false, nullptr);
    }

    juce::String readSetting (const char* name) const { return settingsFile (name).loadFileAsString(); }

    const juce::File folder;

private:
    std::string previous;
    bool hadPrevious = false;
};
} // namespace lira::test
