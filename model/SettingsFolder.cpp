#include "model/SettingsFolder.h"

namespace lira
{
juce::File getSettingsFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                            .getChildFile ("QK-SONIDO")
                            .getChildFile ("LIRA");
    folder.createDirectory();
    return folder;
}
} // namespace lira
