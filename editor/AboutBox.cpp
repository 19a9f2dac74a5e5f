/*
 * Builds a text from the product name, the version, a one-line description and the website, and
 * shows it in a non-blocking information box tied to the given component. The version comes from
 * the plug-in framework's version macro when the build defines it, and from a fixed fallback
 * otherwise.
 */
#include "editor/AboutBox.h"

#ifndef LIRA_WEBSITE
 #define LIRA_WEBSITE "https://qksonido.com"
#endif

namespace lui
{
namespace
{
// The version the standalone wrapper reports too.
#ifdef JucePlugin_VersionString
constexpr const char* versionText = JucePlugin_VersionString;
#else
constexpr const char* versionText = "1.0.0";
#endif
} // namespace

juce::String aboutText()
{
    return juce::String ("LIRA ") + versionText + juce::String::fromUTF8 (" · QK Sonido") + "\n"
         + "Armonizador vocal de 4 voces: escala, MIDI y acordes." + "\n\n" + LIRA_WEBSITE;
}

void showAboutBox (juce::Component& associated)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::InfoIcon)
                       .withTitle ("LIRA")
                       .withMessage (aboutText())
                       .withButton ("OK")
                       .withAssociatedComponent (&associated);
    // With a null callback, closing the box runs nothing, and showAsync returns at once without
    // waiting for the button.
    juce::AlertWindow::showAsync (options, nullptr);
}
} // namespace lui
