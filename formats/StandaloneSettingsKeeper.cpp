#include "formats/StandaloneSettingsKeeper.h"

namespace lira
{
StandaloneSettingsKeeper::StandaloneSettingsKeeper (StandaloneSettingsFile& f, std::function<void()> capture)
    : file (f), captureSettings (std::move (capture)), changesSeen (f.getChangeCount())
{
}

StandaloneSettingsKeeper::~StandaloneSettingsKeeper()
{
    stopTimer();
}

void StandaloneSettingsKeeper::poll (double nowMs)
{
    captureSettings();

    // Also counts what the wrapper stored by itself since the last poll (the last state file used).
    if (const auto changes = file.getChangeCount(); changes != changesSeen)
    {
        changesSeen = changes;
        debounce.noteChange (nowMs);
    }

    // A failed write (a full disk) is tried again after another quiet time.
    if (debounce.takeDue (nowMs) && ! file.write())
        debounce.noteChange (nowMs);
}

bool StandaloneSettingsKeeper::saveNow()
{
    captureSettings();
    changesSeen = file.getChangeCount();
    debounce.settle();
    return file.write();
}

void StandaloneSettingsKeeper::timerCallback()
{
    poll (juce::Time::getMillisecondCounterHiRes());
}
} // namespace lira
