#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace lui
{
/** Drops the points of a polyline that lie within `tolerance` of the segment between the points kept around them
    (Ramer-Douglas-Peucker), keeping both ends. The live trace has a point for about every device pixel; a held note,
    a glide or the gentle curve of a vibrato needs far fewer, and stroking the rest costs time and shows nothing. */
void simplifyPolyline (std::vector<juce::Point<float>>& points, float tolerance);
} // namespace lui
