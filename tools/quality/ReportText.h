#pragma once

#include "QualityRun.h"

#include <string>
#include <vector>

namespace lira::quality
{
/** "+7", "-12", "0". */
std::string intervalText (int interval);

/** An envelope depth in dB; at the cap the window met silence, shown as ">60". */
std::string depthText (double dB);

/** A shifter's level against its own unison on the same material, dB. */
double levelDb (const std::vector<std::vector<MaterialResult>>& grid, size_t unison, size_t interval, size_t material);

/** Over all materials at one interval: the mean level, the level furthest from 0 dB and the
    material with the most off-pitch frames. */
struct IntervalSummary
{
    double meanDb = 0.0, worstDb = 0.0;
    size_t worstLevel = 0, worstPitch = 0;
};
IntervalSummary summariseInterval (const std::vector<std::vector<MaterialResult>>& grid, size_t unison, size_t interval);
} // namespace lira::quality
