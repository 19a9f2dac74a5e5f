/*
 * Checks getSettingsFolder. With no folder chosen, it resolves to a two-level folder under the
 * home's Documents and is recreated on every call. A chosen folder is created on demand, and
 * nested TemporaryHomes hand the outer folder back when they end.
 */
#include "support/TemporaryHome.h"

#include "model/SettingsFolder.h"

#include <gtest/gtest.h>

using lira::getSettingsFolder;
using lira::test::TemporaryHome;

TEST (SettingsFolder, WhenNoneIsChosenItIsQkSonidoLiraInTheUsersDocuments)
{
    TemporaryHome home { TemporaryHome::Reach::environment };
    lira::useSettingsFolder ({}); // what users get; the home puts its own choice back at its end
    const auto documents = home.folder.getChildFile ("Documents");
    EXPECT_EQ (getSettingsFolder(), documents.getChildFile ("QK-SONIDO").getChildFile ("LIRA"));

    // Deleting Documents before the next call shows that the folder is created again, not only
    // checked.
    documents.deleteRecursively();
    EXPECT_TRUE (getSettingsFolder().isDirectory()) << "created again on every call";
}

TEST (SettingsFolder, AChosenFolderIsCreatedAndHomesNestGivingTheirFolderBack)
{
    TemporaryHome outer;
    EXPECT_EQ (getSettingsFolder(), outer.settingsFolder);
    {
        TemporaryHome inner;
        // The inner folder is deleted first, so the isDirectory check below proves that the call
        // created it.
        inner.folder.deleteRecursively();
        EXPECT_EQ (getSettingsFolder(), inner.settingsFolder);
        EXPECT_TRUE (inner.settingsFolder.isDirectory());
    }
    // Once the inner home has ended, the outer home's folder is in effect again.
    EXPECT_EQ (getSettingsFolder(), outer.settingsFolder);
}
