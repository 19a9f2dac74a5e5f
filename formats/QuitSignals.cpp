/*
 * Turns quit signals into a message-thread call through a pipe. The constructor publishes the
 * write end for the handler, watches the read end from the event loop, then installs the handler.
 * The destructor restores the previous handlers before closing the pipe. The handler writes one
 * byte; the callback drains the pipe and calls the quit callback.
 */
#include "formats/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lira
{
namespace
{
    constexpr std::array<int, 3> quitSignals { SIGINT, SIGTERM, SIGHUP };

    std::atomic<int> signalWriteEnd { -1 };
    static_assert (std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

    std::array<struct sigaction, quitSignals.size()> previousActions {};

    void onSignal (int)
    {
        // write can change errno under the interrupted code, so it is put back afterwards.
        const int savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (signalWriteEnd.load(), &byte, 1);
        errno = savedErrno;
    }
} // namespace

QuitSignals::QuitSignals (std::function<void()> callback) : onQuitRequested (std::move (callback))
{
    // On failure both ends stay -1, nothing is installed, and the destructor does nothing.
    if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    signalWriteEnd.store (pipeEnds[1]);

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int fd)
    {
        char bytes[16];
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {
        }
        if (onQuitRequested != nullptr)
            onQuitRequested();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &action, &previousActions[i]);
}

QuitSignals::~QuitSignals()
{
    if (pipeEnds[0] < 0)
        return;

    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &previousActions[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    signalWriteEnd.store (-1);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}
} // namespace lira
