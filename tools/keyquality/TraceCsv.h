#pragma once

#include "KeyQualityReport.h"

#include <string>
#include <vector>

namespace lira::keyquality
{
/** Writes every result of every run, one row each time it changed, for calibrating the acceptance
    rule offline. Columns: piece, style, condition, trueKey, seconds (since the detection started),
    listened (the detector's seconds of signal), key, confidence, runnerUp, margin, stableSeconds,
    soloVoice, accompanied, chordWeight, accompaniment (the share of foreign tonal peaks), accepted (by
    the rule in force). Keys are 0..11 major, 12..23 minor, -1 none.
    Returns false when the file cannot be written. */
bool writeTrace (const std::string& path, const std::vector<PieceRun>& runs);
} // namespace lira::keyquality
