// LV2 hosts stop and restart one instance with deactivate() and activate() (a track switched off
// and on, a flush before a render), and LV2 defines activate() as "start afresh". The framework's
// own LV2 host builds a new instance on every prepare instead, so this test talks to the bundle's
// binary directly, as a bare LV2 host does.
#include "hosts/BareLv2Host.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using lira::test::BareLv2Host;

TEST (Lv2Restart, NothingFromBeforeDeactivateComesOutAfterActivate)
{
    BareLv2Host host;
    ASSERT_TRUE (host.ready()) << "cannot load " LIRA_LV2_BUNDLE;
    host.activate();
    EXPECT_GT (host.run (lira::test::sungTone (220.0, 48000.0, 24000)), 0.05f);
    host.deactivate();

    host.activate();
    EXPECT_LT (host.run (std::vector<float> (8192, 0.0f)), 1.0e-6f);
}

// The entry point finds each instance's processor in a registry; an instance created after a few
// hundred others must be found, and so reset, like the first.
TEST (Lv2Restart, AnInstanceAfterThreeHundredOthersStartsAfreshToo)
{
    std::vector<std::unique_ptr<BareLv2Host>> hosts;
    for (int i = 0; i < 300; ++i)
    {
        hosts.push_back (std::make_unique<BareLv2Host>());
        ASSERT_TRUE (hosts.back()->ready()) << "instance " << i;
    }
    auto& last = *hosts.back();
    last.activate();
    EXPECT_GT (last.run (lira::test::sungTone (220.0, 48000.0, 24000)), 0.05f);
    last.deactivate();

    last.activate();
    EXPECT_LT (last.run (std::vector<float> (8192, 0.0f)), 1.0e-6f);
}
