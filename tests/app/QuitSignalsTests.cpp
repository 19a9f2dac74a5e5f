/*
 * Checks that QuitSignals turns each of SIGTERM, SIGINT and SIGHUP into exactly one callback, run
 * later on the message thread rather than inside the handler. It also checks that destroying
 * QuitSignals restores whatever handler was installed before it, so a later signal reaches that
 * handler and not the callback.
 */
#include "formats/QuitSignals.h"
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
/** Pumps messages until `done` holds or a second has passed. */
template <typename Condition>
void pumpUntil (Condition done)
{
    // 100 rounds of 10 ms bound the wait at about a second.
    for (int i = 0; i < 100 && ! done(); ++i)
        lira::test::pumpMessages (10);
}

// Declared as a volatile `sig_atomic_t` so that a plain signal handler may write it.
volatile std::sig_atomic_t previousHandlerRan = 0;
} // namespace

TEST (QuitSignals, EachQuitSignalBecomesOneCallOnTheMessageThread)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (signal);
        int calls = 0;
        bool onMessageThread = false;
        lira::QuitSignals signals ([&]
        {
            ++calls;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

        std::raise (signal);
        // `std::raise` runs the handler before it returns, so a zero count here shows the callback
        // was deferred.
        EXPECT_EQ (calls, 0) << "nothing may run inside the signal handler";
        pumpUntil ([&] { return calls > 0; });
        // Extra pumping gives a duplicate call time to show up before the count is checked.
        lira::test::pumpMessages (50);
        EXPECT_EQ (calls, 1);
        EXPECT_TRUE (onMessageThread);
    }
}

TEST (QuitSignals, ThePreviousHandlersComeBackWhenItGoes)
{
    std::signal (SIGTERM, [] (int) { previousHandlerRan = 1; });
    int calls = 0;
    {
        lira::QuitSignals signals ([&] { ++calls; });
    }
    // Raised after `signals` is gone, so only the previously installed handler should run.
    std::raise (SIGTERM);
    lira::test::pumpMessages (50);
    EXPECT_EQ (previousHandlerRan, 1);
    EXPECT_EQ (calls, 0);
}
