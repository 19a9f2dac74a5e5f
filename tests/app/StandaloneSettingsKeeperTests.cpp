#include "formats/StandaloneSettingsKeeper.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

using lira::StandaloneSettingsKeeper;

namespace
{
/** A keeper whose "app" is one value copied into the file at every poll; time is passed by hand. */
struct Keeper
{
    explicit Keeper (const juce::String& fileName = "LIRA.settings") : location (scratch.folder.getChildFile (fileName))
    {
        // The file already holds the app's state when the keeper starts.
        file.setValue ("filterState", current);
        keeper = std::make_unique<StandaloneSettingsKeeper> (file, [this] { file.setValue ("filterState", current); });
    }

    bool written() const { return location.existsAsFile(); }
    juce::String writtenValue() const { return juce::PropertiesFile (location, {}).getValue ("filterState"); }

    lira::test::ScratchFolder scratch;
    const juce::File location;
    lira::StandaloneSettingsFile file { location };
    juce::String current = "state 0";
    std::unique_ptr<StandaloneSettingsKeeper> keeper;
};
} // namespace

TEST (StandaloneSettingsKeeper, WritesOnceTheChangesHaveRestedAndNotBefore)
{
    Keeper k;
    for (double t = 0.0; t <= 10000.0; t += 200.0)
        k.keeper->poll (t);
    EXPECT_FALSE (k.written()) << "nothing changed";

    // A burst: changes at 10 s, 11 s and 12 s; one write 3 s after the last.
    for (double t = 10000.0; t < 14999.0; t += 200.0)
    {
        if (t == 10000.0 || t == 11000.0 || t == 12000.0)
            k.current = "state at " + juce::String (t);
        k.keeper->poll (t);
        ASSERT_FALSE (k.written()) << t;
    }
    k.keeper->poll (15000.0);
    ASSERT_TRUE (k.written());
    EXPECT_EQ (k.writtenValue(), "state at 12000");

    // Nothing new: no further write.
    ASSERT_TRUE (k.location.deleteFile());
    for (double t = 15200.0; t <= 25000.0; t += 200.0)
        k.keeper->poll (t);
    EXPECT_FALSE (k.written());
}

TEST (StandaloneSettingsKeeper, ChangesMadeBesideItCountToo)
{
    Keeper k;
    k.keeper->poll (0.0);
    k.file.setValue ("lastStateFile", "/home/ana/voz.state"); // as the wrapper's own menu does
    k.keeper->poll (200.0);
    k.keeper->poll (3199.0);
    EXPECT_FALSE (k.written());
    k.keeper->poll (3200.0);
    EXPECT_TRUE (k.written());
}

TEST (StandaloneSettingsKeeper, SavingNowWritesAtOnceAndSettlesWhatWasPending)
{
    Keeper k;
    k.current = "changed";
    k.keeper->poll (0.0);
    ASSERT_TRUE (k.keeper->saveNow());
    EXPECT_EQ (k.writtenValue(), "changed");

    ASSERT_TRUE (k.location.deleteFile());
    k.keeper->poll (5000.0);
    EXPECT_FALSE (k.written());
}

TEST (StandaloneSettingsKeeper, AFailedWriteIsTriedAgainAfterAnotherQuietTime)
{
    Keeper k ("blocked/LIRA.settings");
    const auto blocker = k.scratch.folder.getChildFile ("blocked");
    ASSERT_TRUE (blocker.create()); // a file where the folder should be

    k.current = "changed";
    k.keeper->poll (0.0);
    k.keeper->poll (3000.0);
    EXPECT_FALSE (k.written());

    ASSERT_TRUE (blocker.deleteFile());
    k.keeper->poll (5999.0);
    EXPECT_FALSE (k.written());
    k.keeper->poll (6000.0);
    ASSERT_TRUE (k.written());
    EXPECT_EQ (k.writtenValue(), "changed");
}
