/*
 * A properties file that never saves by itself. It writes only through write(), which serialises
 * every property, under the file's lock, into the framework's XML layout and replaces the file
 * atomically. propertyChanged counts changes so that pollers can tell when a write is due.
 */
#include "formats/StandaloneSettingsFile.h"

#include "model/AtomicFileWrite.h"

namespace lira
{
StandaloneSettingsFile::StandaloneSettingsFile() : PropertiesFile (wrapperOptions())
{
}

StandaloneSettingsFile::StandaloneSettingsFile (const juce::File& location) : PropertiesFile (location, wrapperOptions())
{
}

juce::PropertiesFile::Options StandaloneSettingsFile::wrapperOptions()
{
    Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    // -1 turns off the framework's timed save, leaving every write to the caller.
    options.millisecondsBeforeSaving = -1;
    options.doNotSave = true; // every write goes through `write`
    return options;
}

juce::MemoryBlock StandaloneSettingsFile::serialise()
{
    // The layout of the framework's PropertiesFile::saveAsXml, so files move freely between the two.
    juce::XmlElement document ("PROPERTIES");
    const juce::ScopedLock guard (getLock());
    const auto& all = getAllProperties();
    for (int i = 0; i < all.size(); ++i)
    {
        auto* value = document.createNewChildElement ("VALUE");
        value->setAttribute ("name", all.getAllKeys()[i]);

        const auto& text = all.getAllValues()[i];
        // A value that parses as XML is nested as a child element; any other value is kept in the
        // val attribute.
        if (auto xml = juce::parseXML (text))
            value->addChildElement (xml.release());
        else
            value->setAttribute ("val", text);
    }

    juce::MemoryOutputStream out;
    document.writeTo (out, {});
    return out.getMemoryBlock();
}

bool StandaloneSettingsFile::write()
{
    const auto bytes = serialise();
    if (! replaceFileAtomically (getFile(), bytes.getData(), bytes.getSize()))
        return false;
    // Only a successful replace clears the pending-save flag, so after a failure the flag stays
    // set.
    setNeedsToBeSaved (false);
    return true;
}

void StandaloneSettingsFile::propertyChanged()
{
    PropertiesFile::propertyChanged();
    ++changeCount;
}
} // namespace lira
