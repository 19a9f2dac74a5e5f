// The LV2 plug-in's chord source port, appended after every port it had before: optional, so a
// host may never connect it or connect it to nothing, and never heard on the voice path.
#include "hosts/BareLv2Host.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <vector>

using lira::test::BareLv2Host;

TEST (Lv2ChordPort, MayStayUnconnectedOrBeConnectedToNothing)
{
    BareLv2Host host;
    ASSERT_TRUE (host.ready()) << "cannot load " LIRA_LV2_BUNDLE;
    host.activate();
    const auto voice = lira::test::sungTone (220.0, 48000.0, 24000);
    EXPECT_GT (host.run (voice), 0.05f) << "never connected";
    host.connect (BareLv2Host::chordPort, nullptr);
    EXPECT_GT (host.run (voice), 0.05f) << "connected to nothing";
}

// Following is off by default: an instrument on the chord port changes nothing, so no main input
// or output took its index.
TEST (Lv2ChordPort, AnInstrumentOnItLeavesTheVoicePathAsItWas)
{
    const auto voice = lira::test::sungTone (220.0, 48000.0, 24000);
    BareLv2Host without;
    ASSERT_TRUE (without.ready()) << "cannot load " LIRA_LV2_BUNDLE;
    without.activate();
    without.run (voice);

    BareLv2Host with;
    ASSERT_TRUE (with.ready());
    auto instrument = lira::test::sine (330.0, 48000.0, BareLv2Host::blockSize, 0.8f);
    with.connect (BareLv2Host::chordPort, instrument.data());
    with.activate();
    with.run (voice);

    ASSERT_EQ (with.recorded.size(), voice.size());
    EXPECT_TRUE (with.recorded == without.recorded);
}
