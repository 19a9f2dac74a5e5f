#include "support/AssertionLogger.h"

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
