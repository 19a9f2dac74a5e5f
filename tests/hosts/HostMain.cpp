#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace lira::test
{
void prepareX11ForTests();
}

int main (int argc, char** argv)
{
    // The loaded plug-ins find their settings through HOME; the tests keep them in a private folder
    // (that also keeps an installed copy in ~/.lv2 from standing in for the fresh build).
    lira::test::TemporaryHome home { lira::test::TemporaryHome::Reach::environment };

    lira::test::prepareX11ForTests();
    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }
    return result;
}
