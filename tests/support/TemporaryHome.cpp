/*
 * Gives a test a fresh temporary folder with the settings folder moved inside it, and with
 * Reach::environment also HOME and XDG_CONFIG_HOME pointed there. The destructor undoes each step,
 * environment first, then the settings folder, then deletes the folder.
 */
#include "support/TemporaryHome.h"

#include "model/SettingsFolder.h"

#include <cstdlib>

namespace lira::test
{
namespace
{
    std::optional<std::string> variable (const char* name)
    {
        // Copies the text at once, because the pointer getenv returns may not survive a later
        // setenv.
        if (const char* value = std::getenv (name))
            return std::string (value);
        return std::nullopt;
    }

    void restore (const char* name, const std::optional<std::string>& value)
    {
        // A variable that was unset before the home is unset again afterwards, rather than left
        // set to some value.
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }
} // namespace

TemporaryHome::TemporaryHome (Reach r)
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lira-home", {}, false)),
      settingsFolder (folder.getChildFile ("Documents").getChildFile ("QK-SONIDO").getChildFile ("LIRA")),
      reach (r)
{
    settingsFolder.createDirectory();
    // Keeps the folder that was in use so the destructor can hand it back, which lets homes nest
    // and unwind in order.
    previousSettingsFolder = useSettingsFolder (settingsFolder);

    if (reach == Reach::environment)
    {
        // Read before being overwritten below, so the destructor can put back exactly what was
        // there.
        previousHome = variable ("HOME");
        previousConfigHome = variable ("XDG_CONFIG_HOME");
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }
}

TemporaryHome::~TemporaryHome()
{
    if (reach == Reach::environment)
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
    }
    // The previous settings folder is restored before the folder is deleted, so nothing is left
    // pointing into a removed directory.
    useSettingsFolder (previousSettingsFolder);
    folder.deleteRecursively();
}

void TemporaryHome::writeSetting (const char* name, const char* text) const
{
    settingsFile (name).replaceWithText (text, false, false, nullptr);
}
} // namespace lira::test
