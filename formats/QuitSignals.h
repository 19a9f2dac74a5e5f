#pragma once

#include <functional>

namespace lira
{
/** Turns SIGINT, SIGTERM and SIGHUP into a call on the message thread, so the app can quit through
    its normal path and save on the way out. The handler itself only writes one byte to a pipe that
    the message loop watches (async-signal-safe). Each handler is reset by its first signal: a second
    one ends the app the default way, should the orderly quit hang. One instance at a time. */
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequested);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    std::function<void()> onQuitRequested;
    int pipeEnds[2] { -1, -1 };
};
} // namespace lira
