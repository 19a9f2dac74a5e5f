#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** A picture made smaller without losing its fine detail. Each new pixel is the mean of exactly the part of the
    picture it covers, pixels on the border weighted by the share of them it covers: every source pixel counts,
    whereas one resampling step reads only the few pixels next to each new one and drops most of the strokes of
    a picture shrunk six times or more. A size not smaller than the picture's on both axes is resampled instead. */
juce::Image downscaleSmoothly (const juce::Image& source, int width, int height);
} // namespace lui
