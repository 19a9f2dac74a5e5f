/*
 * Registers a googletest global environment that, before any test runs, creates a fresh folder
 * under the system temporary directory and points HOME and XDG_CONFIG_HOME (its .config child) at
 * it, then deletes it recursively once every test has finished; temporaryHome() hands back that
 * folder.
 */
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lira::test
{
namespace
{
    juce::File& homeFolder()
    {
        // A function-local static is built on first use, so it exists whichever order the
        // namespace-scope statics are initialised in.
        static juce::File folder;
        return folder;
    }

    class TemporaryHomeEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            auto& folder = homeFolder();
            // The false keeps a number out of brackets when an earlier run left a folder of the
            // same name behind.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lira-model-tests-home", {}, false);
            // A failed ASSERT returns from SetUp alone, so neither variable is moved if the folder
            // cannot be made.
            ASSERT_TRUE (folder.createDirectory());
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override { homeFolder().deleteRecursively(); }
    };

    // Registered before main runs, so HOME is moved before any test can ask for a user folder.
    [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment());
} // namespace

juce::File temporaryHome()
{
    return homeFolder();
}
} // namespace lira::test
