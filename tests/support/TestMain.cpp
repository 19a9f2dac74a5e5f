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
    // Parameter trees, timers and components all need a message manager.
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
