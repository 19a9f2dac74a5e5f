/*
 * Checks lui::simplifyPolyline, which thins a point vector in place. The ends must stay, the
 * result must not exceed a per-case size, and every original point must lie within the tolerance,
 * plus 1e-4 of float slack, of the thinned line. Vectors of two or fewer points must come back
 * unchanged.
 */
#include "panel/PolylineSimplify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using Points = std::vector<juce::Point<float>>;

/** Distance of p from the nearest segment of a polyline. */
float distanceFromPolyline (juce::Point<float> p, const Points& line)
{
    // Starting at the float maximum means a line with fewer than two points counts as infinitely
    // far.
    float best = std::numeric_limits<float>::max();
    for (size_t k = 1; k < line.size(); ++k)
    {
        juce::Point<float> nearest;
        best = std::min (best, juce::Line<float> (line[k - 1], line[k]).getDistanceFromPoint (p, nearest));
    }
    return best;
}

Points sampled (int count, float (*y) (float))
{
    Points points;
    for (int i = 0; i < count; ++i)
        points.push_back ({ (float) i * 0.9f, y ((float) i) });
    return points;
}
} // namespace

TEST (PolylineSimplify, KeepsTheEndsAndStaysWithinTheToleranceOfEveryDroppedPoint)
{
    struct Case
    {
        const char* name;
        Points points;
        size_t mostKept;
    };
    // In the spike case x goes back from 2 to 1.5, so the check must measure distance to segments,
    // not a height at each x.
    const Case cases[] = {
        { "held note", sampled (600, [] (float) { return 40.0f; }), 2 },
        { "steady glide", sampled (600, [] (float x) { return 10.0f + 0.05f * x; }), 2 },
        { "vibrato", sampled (600, [] (float x) { return 40.0f + 2.0f * std::sin (x * 0.15f); }), 400 },
        { "a spike that turns back", Points { { 0, 0 }, { 1, 0 }, { 2, 30 }, { 1.5f, 0 }, { 3, 0 }, { 4, 0 } }, 6 },
    };
    constexpr float tolerance = 0.1f;
    for (const auto& c : cases)
    {
        auto kept = c.points;
        lui::simplifyPolyline (kept, tolerance);
        EXPECT_EQ (kept.front(), c.points.front()) << c.name;
        EXPECT_EQ (kept.back(), c.points.back()) << c.name;
        EXPECT_LE (kept.size(), c.mostKept) << c.name;
        for (const auto& p : c.points)
            EXPECT_LE (distanceFromPolyline (p, kept), tolerance + 1e-4f) << c.name << " at " << p.toString();
    }
}

TEST (PolylineSimplify, LeavesTwoPointsOrFewerAlone)
{
    for (Points points : { Points {}, Points { { 1, 2 } }, Points { { 1, 2 }, { 1, 2 } } })
    {
        const auto before = points;
        lui::simplifyPolyline (points, 0.1f);
        EXPECT_EQ (points, before);
    }
}
