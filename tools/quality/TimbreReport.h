#pragma once

#include "TimbreRun.h"

namespace lira::quality
{
/** One row per vowel and interval: output pitch at every timbre setting and how far the spectral
    envelope moved. */
void printTimbreTable (const std::vector<TimbreRow>& rows);
} // namespace lira::quality
