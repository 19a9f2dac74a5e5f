#include "panel/PolylineSimplify.h"

#include <utility>

namespace lui
{
namespace
{
    /** Squared distance from `offset` (a point relative to a segment's start) to the segment `along` from that start.
        Squared, because the search only compares distances and this runs for every point of every trace each frame. */
    float squaredDistanceToSegment (juce::Point<float> offset, juce::Point<float> along, float lengthSquared) noexcept
    {
        const float t = lengthSquared > 0.0f ? juce::jlimit (0.0f, 1.0f, offset.getDotProduct (along) / lengthSquared) : 0.0f;
        const auto apart = offset - along * t;
        return apart.getDotProduct (apart);
    }
} // namespace

void simplifyPolyline (std::vector<juce::Point<float>>& points, float tolerance)
{
    const size_t n = points.size();
    if (n < 3)
        return;

    std::vector<bool> keep (n, false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> spans { { 0, n - 1 } };
    while (! spans.empty())
    {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const auto start = points[first];
        const auto along = points[last] - start;
        const float lengthSquared = along.getDotProduct (along);
        float farthest = -1.0f;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i)
        {
            const float d = squaredDistanceToSegment (points[i] - start, along, lengthSquared);
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance * tolerance)
        {
            keep[index] = true;
            spans.push_back ({ first, index });
            spans.push_back ({ index, last });
        }
    }

    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            points[kept++] = points[i];
    points.resize (kept);
}
} // namespace lui
