/*
 * Creates the plug-in's processor for the formats, and its editor window.
 */
#include "formats/LiraPlugin.h"

#include "editor/LiraEditor.h"

juce::AudioProcessorEditor* LiraPlugin::createEditor()
{
    return new LiraEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LiraPlugin();
}
