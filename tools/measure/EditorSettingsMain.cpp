// Writes the settings file of the standalone app (HOME/.config/LIRA.settings) for measuring the editor from outside
// (editor_cpu.sh): all four voices on, the input not muted and, with --jack, audio through a JACK server.
//
//   lira_editor_settings OUT.settings [--jack]

#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: lira_editor_settings OUT.settings [--jack]\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const bool jack = argc > 2 && juce::String (argv[2]) == "--jack";

    juce::MemoryBlock state;
    {
        LiraProcessor processor;
        for (int i = 0; i < 4; ++i)
            processor.setParameterValue (lira::ids::voice (i, lira::ids::on), 1.0f);
        processor.getStateInformation (state);
    }

    juce::PropertiesFile::Options options;
    juce::PropertiesFile settings (out, options);
    settings.setValue ("filterState", state.toBase64Encoding());
    settings.setValue ("shouldMuteInput", false);
    if (jack)
    {
        // The app's inputs then hang on the server's own ports; the singer connects to them as well.
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.setAttribute ("audioOutputDeviceName", "system");
        setup.setAttribute ("audioInputDeviceName", "system");
        settings.setValue ("audioSetup", &setup);
    }
    return settings.save() ? 0 : 1;
}
