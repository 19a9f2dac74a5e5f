/*
 * Resolves the settings folder: a folder chosen through useSettingsFolder takes precedence,
 * otherwise the per-user Documents folder, and getSettingsFolder creates whichever it gets. The
 * choice is process-wide state guarded by one mutex.
 */
#include "model/SettingsFolder.h"

#include <mutex>
#include <utility>

namespace lira
{
namespace
{
    // Never touched by the audio thread: a lock is fine here.
    std::mutex chosenFolderLock;
    juce::File chosenFolder;

    juce::File chosenOrPerUserFolder()
    {
        {
            const std::lock_guard<std::mutex> hold (chosenFolderLock);
            // An empty File means nothing was chosen.
            if (chosenFolder != juce::File())
                return chosenFolder;
        }
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile ("QK-SONIDO")
            .getChildFile ("LIRA");
    }
} // namespace

juce::File getSettingsFolder()
{
    const auto folder = chosenOrPerUserFolder();
    folder.createDirectory();
    return folder;
}

juce::File useSettingsFolder (const juce::File& folder)
{
    const std::lock_guard<std::mutex> hold (chosenFolderLock);
    // Swapping under the lock hands back the previous choice in the same step.
    return std::exchange (chosenFolder, folder);
}
} // namespace lira
