#pragma once

#include "QualityRun.h"

namespace lira::quality
{
/** One row per interval: LIRA's level, off-pitch frames and envelope modulation beside
    SoundTouch's on the same materials, and how SoundTouch's output was aligned. */
void printSoundTouchComparison (const QualityResults& results);
} // namespace lira::quality
