// Low sample rates: every filter corner must stay below Nyquist or the output runs away.
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira::test;

class LowSampleRate : public ::testing::TestWithParam<double> {};

TEST_P (LowSampleRate, OutputStaysBoundedWithTheAirShelfOn)
{
    const double rate = GetParam();
    OfflineRunner runner ({ rate, 256, 1, 2 });
    runner.set ("air", 1.0f);
    runner.set ("outmode", 1.0f);
    const auto out = runner.run ({ sungTone (180.0, rate, (int) rate * 3) });
    for (const auto& channel : out)
        for (const float x : channel)
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 4.0f) << x;
}

INSTANTIATE_TEST_SUITE_P (Rates, LowSampleRate, ::testing::Values (8000.0, 11025.0, 16000.0, 22050.0));
