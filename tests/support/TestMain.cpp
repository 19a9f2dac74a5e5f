#include "support/AssertionLogger.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if LIRA_TESTS_OPEN_WINDOWS
namespace lira::test
{
void prepareX11ForTests();
}
#endif

int main (int argc, char** argv)
{
   #if LIRA_TESTS_OPEN_WINDOWS
    lira::test::prepareX11ForTests();
   #endif
    ::testing::InitGoogleTest (&argc, argv);
    // Whatever a test forgets, the real settings folder stays out of reach; tests that need an empty
    // one make a home of their own inside this one.
    lira::test::TemporaryHome home;

    // Installed first and removed last, so an assertion anywhere in a test's run fails that test.
    lira::test::AssertionLogger assertionLogger;
    juce::Logger::setCurrentLogger (&assertionLogger);
    int result = 0;
    {
        // Parameter trees, timers and components all need a message manager.
        juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
