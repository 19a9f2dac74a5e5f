#include "panel/PolylineSimplify.h"

#include <utility>

namespace lui
{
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
        const juce::Line<float> chord (points[first], points[last]);
        float farthest = -1.0f;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i)
        {
            juce::Point<float> nearest;
            const float d = chord.getDistanceFromPoint (points[i], nearest);
            if (d > farthest)
            {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance)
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
