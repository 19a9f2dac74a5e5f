#pragma once

#include "QualityRun.h"

namespace lira::quality
{
/** H1 - H2 of the steady "u" and "a" vowels, so the reader sees which material leans on its fundamental. */
void printHarmonicBalance (double sampleRate);

/** One row per interval: level against the unison and off-pitch frames per material family, and
    the envelope depth of steady 220 Hz notes. */
void printQualityTable (const QualityResults& results);

/** One line per interval against the targets, judging pitch against what the estimator gives on
    the ideal take, and the materials where the estimator itself misses frames. */
void printTargetSummary (const QualityResults& results);

/** Level, and off-pitch frames beside the ideal take's, for every material at every interval. */
void printMaterialDetail (const QualityResults& results);
} // namespace lira::quality
