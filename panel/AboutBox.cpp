/*
 * Builds the about text from the version string, a description and a website, and shows it in a
 * modal alert window styled with the shared look and feel.
 */
#include "panel/AboutBox.h"

#include "look/LiraLookAndFeel.h"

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

/** One "OK" button, which Return and Escape press too. */
class AboutBox : public juce::AlertWindow
{
public:
    explicit AboutBox (juce::Component& associated)
        : juce::AlertWindow ("LIRA", aboutText(), juce::MessageBoxIconType::InfoIcon, &associated)
    {
        setLookAndFeel (&lookAndFeel.get());
        addButton ("OK", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
    }

    // The look and feel is detached before the SharedLookAndFeel member is destroyed.
    ~AboutBox() override { setLookAndFeel (nullptr); }

private:
    SharedLookAndFeel lookAndFeel;
};
} // namespace

juce::String aboutText()
{
    return juce::String ("LIRA ") + versionText + juce::String::fromUTF8 (" · QK Sonido") + "\n"
         + "Armonizador vocal de 4 voces: escala, MIDI y acordes." + "\n\n" + LIRA_WEBSITE;
}

// Passing true as the last argument to enterModalState deletes the window when it is dismissed, so
// nothing else owns this allocation.
void showAboutBox (juce::Component& associated)
{
    (new AboutBox (associated))->enterModalState (true, nullptr, true);
}
} // namespace lui
