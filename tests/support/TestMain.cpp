#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace lira::test
{
void prepareX11ForTests();
}

int main (int argc, char** argv)
{
    lira::test::prepareX11ForTests();
    ::testing::InitGoogleTest (&argc, argv);
    // Whatever a test forgets, the real settings folder stays out of reach; tests that need an empty
    // one make a home of their own inside this one.
    lira::test::TemporaryHome home;
    // Parameter trees, timers and components all need a message manager.
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
