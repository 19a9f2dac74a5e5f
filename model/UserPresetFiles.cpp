// The PresetManager's user preset files: one ".vexp" XML document per preset in the presets folder.
#include "model/PresetManager.h"

#include "model/ParameterAccess.h"
#include "model/SettingsFolder.h"
#include "model/StoredValue.h"
#include "model/UntrustedXml.h"

#include <algorithm>

namespace lira
{
namespace
{
    constexpr const char* rootTag = "VEXPRESET";
    constexpr const char* valueTag = "P";

    /** The file for a legal preset name. Built from the path text rather than getChildFile, which
        would read a leading "~" as somebody's home folder and write the preset elsewhere. */
    juce::File presetFileFor (const juce::String& legalName)
    {
        return juce::File (PresetManager::getPresetsFolder().getFullPathName() + juce::File::getSeparatorString()
                           + legalName + PresetManager::fileExtension);
    }
} // namespace

juce::File PresetManager::getPresetsFolder()
{
    const auto folder = getSettingsFolder().getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> PresetManager::listUserPresets()
{
    auto files = getPresetsFolder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension);
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                      { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return files;
}

juce::String PresetManager::presetNameFromPath (const juce::String& fullPath)
{
    const int start = fullPath.lastIndexOfChar (juce::File::getSeparatorChar()) + 1;
    const int dot = fullPath.lastIndexOfChar ('.');
    return start < dot ? fullPath.substring (start, dot) : fullPath.substring (start);
}

juce::String PresetManager::presetNameFor (const juce::String& typedName)
{
    const auto trimmed = typedName.trim();
    return trimmed.isEmpty() ? juce::String() : juce::File::createLegalFileName (trimmed);
}

void PresetManager::saveUserPreset (const juce::String& typedName)
{
    const auto legalName = presetNameFor (typedName);
    if (legalName.isEmpty())
        return;

    juce::XmlElement xml (rootTag);
    xml.setAttribute ("product", "LIRA");
    for (auto* parameter : presetParameters())
    {
        auto* element = xml.createNewChildElement (valueTag);
        element->setAttribute ("id", parameter->paramID);
        element->setAttribute ("v", (double) realValueAt (*parameter, parameter->getValue()));
    }

    // writeTo goes through a temporary file and then replaces the target, so an old file is overwritten whole.
    if (! xml.writeTo (presetFileFor (legalName)))
        return;

    setCurrentPresetName (legalName);
    savedNoticeUntil = juce::Time::getMillisecondCounter() + savedNoticeMs;
    hasSaved = true;
}

bool PresetManager::loadUserPreset (const juce::File& file)
{
    // Parsed from the text rather than from the file, so nothing in it can make the parser open other files.
    if (! file.existsAsFile())
        return false;

    const auto xml = parseUntrustedXml (file.loadFileAsString());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootTag))
        return false;

    for (auto* element : xml->getChildIterator())
    {
        if (! element->getTagName().equalsIgnoreCase (valueTag))
            continue;

        const auto id = element->getStringAttribute ("id");
        if (tree.getParameter (id) == nullptr || isExcluded (id))
            continue;

        // A missing "v" means 0; a value that is not a finite number leaves the parameter alone.
        if (const auto value = storedParameterValue (element->getDoubleAttribute ("v", 0.0)))
            setParameterValue (tree, id, *value);
    }

    setCurrentPresetName (presetNameFromPath (file.getFullPathName()));
    return true;
}
} // namespace lira
