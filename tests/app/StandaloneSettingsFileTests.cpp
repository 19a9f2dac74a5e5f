/*
 * Checks that StandaloneSettingsFile reads and writes the same on-disk format as the framework's
 * juce::PropertiesFile, byte for byte. It also checks that it counts only real changes and never
 * saves unless asked. The first test pins where the wrapper's default file lives. The second
 * writes a file with the framework class, reads it with ours, compares the serialised bytes, then
 * writes with ours and reads back with the framework class.
 */
#include "formats/StandaloneSettingsFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using lira::StandaloneSettingsFile;

TEST (StandaloneSettingsFile, IsTheFrameworkWrappersFile)
{
    // The wrapper options must point at the same per-user file the framework's standalone wrapper
    // uses, so both sides share one settings file.
    EXPECT_EQ (StandaloneSettingsFile::wrapperOptions().getDefaultFile(), juce::File ("~/.config/LIRA.settings"));
}

TEST (StandaloneSettingsFile, ReadsAndWritesWhatTheFrameworksPropertiesFileWrites)
{
    lira::test::ScratchFolder scratch;
    // The file lives in a scratch folder, so each run starts without it and never touches the real
    // user settings.
    const auto frameworkFile = scratch.folder.getChildFile ("framework.settings");
    {
        // As the framework's standalone wrapper leaves it today.
        juce::PropertiesFile::Options options;
        // Only the application name is set; every other option keeps its default, as the
        // framework's wrapper leaves it.
        options.applicationName = "LIRA";
        juce::PropertiesFile framework (frameworkFile, options);
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        // Angle brackets, an ampersand, quotes and a non-ASCII letter check that XML escaping and
        // UTF-8 survive the round trip unchanged.
        setup.setAttribute ("audioOutputDeviceName", juce::String::fromUTF8 ("Salida <2> & \"más\""));
        framework.setValue ("audioSetup", &setup);
        framework.setValue ("shouldMuteInput", true);
        framework.setValue ("windowX", 319);
        juce::MemoryBlock state;
        // The length is given explicitly because the literal holds embedded zero bytes, which
        // would cut a C-string length short at the fourth byte.
        state.append ("VC2!\0\0\0\0 any bytes", 20);
        framework.setValue ("filterState", state.toBase64Encoding());
        ASSERT_TRUE (framework.save());
    }

    StandaloneSettingsFile ours (frameworkFile);
    EXPECT_EQ (ours.getIntValue ("windowX"), 319);
    EXPECT_TRUE (ours.getBoolValue ("shouldMuteInput"));
    ASSERT_NE (ours.getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (ours.getXmlValue ("audioSetup")->getStringAttribute ("audioOutputDeviceName"), juce::String::fromUTF8 ("Salida <2> & \"más\""));

    juce::MemoryBlock frameworkBytes;
    ASSERT_TRUE (frameworkFile.loadFileAsData (frameworkBytes));
    // Our serialisation must match what the framework wrote exactly, so rewriting an untouched
    // file changes nothing on disk.
    EXPECT_EQ (ours.serialise(), frameworkBytes);

    // Its own writes load in the framework's class again.
    ours.setValue ("windowX", 20);
    ASSERT_TRUE (ours.write());
    // A successful write clears the pending flag.
    EXPECT_FALSE (ours.needsToBeSaved());
    juce::PropertiesFile reread (frameworkFile, {});
    EXPECT_EQ (reread.getIntValue ("windowX"), 20);
    // The base64 text is compared as stored, so ours must not alter values it never touched.
    EXPECT_EQ (reread.getValue ("filterState"), ours.getValue ("filterState"));
}

TEST (StandaloneSettingsFile, CountsRealChangesAndNeverSavesByItself)
{
    lira::test::ScratchFolder scratch;
    const auto location = scratch.folder.getChildFile ("LIRA.settings");
    {
        StandaloneSettingsFile file (location);
        file.setValue ("filterState", "a");
        file.setValue ("filterState", "a");
        // Setting an identical value again is not a change, so two identical sets count once.
        EXPECT_EQ (file.getChangeCount(), 1u);
        file.setValue ("filterState", "b");
        file.removeValue ("filterState");
        // "a", then "b", then the removal make three changes.
        EXPECT_EQ (file.getChangeCount(), 3u);
        EXPECT_FALSE (file.saveIfNeeded()); // the framework's own save is switched off...
    }
    // Destroying the object with three unsaved changes still writes nothing.
    EXPECT_FALSE (location.exists()); // ...also when the object goes
}
