#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace lira::test
{
void prepareX11ForTests();
}

int main (int argc, char** argv)
{
    // Hosts and plug-ins write settings under $HOME; the tests keep them in a private folder
    // (that also keeps an installed copy in ~/.lv2 from standing in for the fresh build).
    std::string home = "/tmp/lira-host-tests-XXXXXX";
    if (mkdtemp (home.data()) != nullptr)
        setenv ("HOME", home.c_str(), 1);

    lira::test::prepareX11ForTests();
    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    return result;
}
