// LIRA's standalone application: the framework's standalone window and audio setup, kept as they are,
// with settings that survive every way the app can end. The framework's own app writes the plug-in
// state only when the window's close button is pressed; this one also saves it a few seconds after
// every change (see StandaloneSettingsKeeper) and on every orderly quit, including SIGINT, SIGTERM
// and SIGHUP, and writes its settings file atomically.
#include "formats/QuitSignals.h"
#include "formats/StandaloneSettingsFile.h"
#include "formats/StandaloneSettingsKeeper.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

namespace lira
{
class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        settings = std::make_unique<StandaloneSettingsFile>();

        // The window does not own the settings: they must outlive it, which writes its last values on the way out.
        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.get(), false);

        keeper = std::make_unique<StandaloneSettingsKeeper> (*settings, [this]
        {
            auto& holder = *window->pluginHolder;
            holder.savePluginState();
            holder.saveAudioDeviceState();
        });
        keeper->startPolling();

        quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });

        window->setVisible (true);
    }

    void shutdown() override
    {
        // Every way out (the close button, a quit signal, the system) ends here. The state is written
        // before the window closes, so a hang while the audio device shuts down cannot lose it.
        quitSignals = nullptr;
        if (keeper != nullptr)
            keeper->saveNow();
        keeper = nullptr;

        // The window stores its position and the device setup as it closes; those are written last.
        window = nullptr;
        if (settings != nullptr)
            settings->write();
        settings = nullptr;
    }

    void systemRequestedQuit() override
    {
        // Open dialogs are closed first; the quit is retried once they have gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100, [] { if (auto* app = JUCEApplicationBase::getInstance()) app->systemRequestedQuit(); });
        else
            quit();
    }

private:
    std::unique_ptr<StandaloneSettingsFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<StandaloneSettingsKeeper> keeper;
    std::unique_ptr<QuitSignals> quitSignals;
};
} // namespace lira

// With JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP this only names the app; the plug-in client supplies main().
START_JUCE_APPLICATION (lira::StandaloneApp)
