/*
 * Writes an image as a PNG into the folder named by LIRA_TEST_ARTEFACTS, creating the folder and
 * replacing any file of the same name. When the variable is unset it does nothing.
 */
#include "support/Artefacts.h"

#include <cstdlib>

namespace lira::test
{
void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const char* folderName = std::getenv ("LIRA_TEST_ARTEFACTS");
    if (folderName == nullptr)
        return;
    const juce::File folder (folderName);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    // The old file is deleted first because a FileOutputStream on an existing file appends to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
}
} // namespace lira::test
