#pragma once

#include "formats/StandaloneSettingsFile.h"
#include "model/SaveDebounce.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace lira
{
/** Keeps the standalone app's settings file up to date while the app runs, so that no way of ending
    it (a crash, SIGKILL) loses more than the last few seconds. It polls on the message thread: each
    poll copies the current plug-in state and device setup into the file's properties, and once the
    values have stopped changing for `quietMs` it writes the file. Nothing runs on the audio thread. */
class StandaloneSettingsKeeper : private juce::Timer
{
public:
    static constexpr double quietMs = 3000.0;
    static constexpr int pollIntervalMs = 200;

    /** `captureSettings` copies the current settings into `file` (the wrapper's savePluginState and
        saveAudioDeviceState); a value that did not change does not count as a change. */
    StandaloneSettingsKeeper (StandaloneSettingsFile& file, std::function<void()> captureSettings);
    ~StandaloneSettingsKeeper() override;

    void startPolling() { startTimer (pollIntervalMs); }

    /** One poll at the given time (milliseconds on a steady clock). */
    void poll (double nowMs);

    /** Captures and writes at once (on quit); false if the write failed. */
    bool saveNow();

private:
    void timerCallback() override;

    StandaloneSettingsFile& file;
    std::function<void()> captureSettings;
    SaveDebounce debounce { quietMs };
    juce::uint64 changesSeen;
};
} // namespace lira
