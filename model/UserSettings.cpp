/*
 * Reads and writes the window scale and the graphics setting, each kept as its own small text file
 * in the settings folder, which every access creates if needed. Writes replace the file through
 * replaceFileAtomically.
 */
#include "model/UserSettings.h"

#include "model/AtomicFileWrite.h"
#include "model/SettingsFolder.h"

namespace lira
{
namespace
{
    juce::File settingsFile (const char* name) { return getSettingsFolder().getChildFile (name); }

    /** Replaces the whole file at once; the text carries no line end. */
    void replaceSettingText (const char* name, const juce::String& text)
    {
        replaceFileAtomically (settingsFile (name), text);
    }
} // namespace

float readStoredScale()
{
    const auto file = settingsFile (sizeFileName);
    if (! file.existsAsFile())
        return 0.0f;
    // getDoubleValue yields 0 for text without a leading number, the same result as a missing
    // file.
    return (float) file.loadFileAsString().getDoubleValue();
}

void writeStoredScale (float scale)
{
    replaceSettingText (sizeFileName, juce::String (scale, 3));
}

bool isGpuEnabled()
{
    const auto file = settingsFile (gpuFileName);
    if (! file.existsAsFile())
        return true;
    return file.loadFileAsString().trim() != "0";
}

void writeGpuSetting (bool on)
{
    replaceSettingText (gpuFileName, on ? "1" : "0");
}
} // namespace lira
