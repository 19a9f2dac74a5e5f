/*
 * Tests the period smoother against scripted hops: each case feeds raw periods or misses in order
 * and compares the period held after every hop. The run helper builds a fresh PeriodFilter per
 * case, so no state carries between cases, and records 0 whenever the filter is not voiced.
 */
#include "engine/PeriodFilter.h"

#include <gtest/gtest.h>

using lira::PeriodFilter;

namespace
{
// No real period is negative, so -1 marks a hop where no pitch was found.
constexpr float miss = -1.0f;

/** Feeds analyses (a raw period, or miss) and returns the held period after each, 0 while unvoiced. */
std::vector<float> run (std::initializer_list<float> analyses)
{
    PeriodFilter filter;
    std::vector<float> held;
    for (const float a : analyses)
    {
        if (a == miss)
            filter.miss();
        else
            filter.accept (a);
        // Reading 0 while unvoiced lets one vector show both pitch and silence.
        held.push_back (filter.isVoiced() ? filter.getPeriod() : 0.0f);
    }
    return held;
}
} // namespace

TEST (PeriodFilter, MedianHangoverAndRestart)
{
    struct Case
    {
        const char* what;
        std::initializer_list<float> analyses;
        std::vector<float> held;
    };
    // In the first case the third hop holds 219, the median of 218, 219 and 436.
    const Case cases[] {
        { "an octave slip up for one hop is outvoted", { 218, 219, 436, 218 }, { 218, 219, 219, 219 } },
        { "an octave slip down for one hop is outvoted", { 218, 219, 109, 218 }, { 218, 219, 218, 218 } },
        { "a lasting change comes through one hop late", { 218, 218, 300, 300, 300 }, { 218, 218, 218, 300, 300 } },
        { "the first periods of a note are taken raw", { 218, 436 }, { 218, 436 } },
        { "one miss keeps the pitch", { 218, 219, miss, 220 }, { 218, 219, 219, 219 } },
        { "misses apart never end the note", { 218, miss, 219, miss, 220, miss }, { 218, 218, 219, 219, 219, 219 } },
        { "two misses end it and a new note starts raw", { 218, 219, miss, miss, 436, 300, 301 }, { 218, 219, 219, 0, 436, 300, 301 } },
        { "a miss at the start stays silent", { miss, miss, miss, 218 }, { 0, 0, 0, 218 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (run (c.analyses), c.held) << c.what;
}
