#pragma once

#include "model/FollowedChord.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace lira::cli
{
/** A chord the follower moved to, and when: the end of the block in which it was first published. */
struct ChordChange
{
    double seconds = 0.0;
    FollowedChord chord;
};

/** Keeps the followed chord's changes while a file renders: one entry each time the chord (its root and
    type) differs from the last known one. The source going quiet, which holds the chord, is no change. */
class ChordLog
{
public:
    void observe (const FollowedChord& chord, double seconds);
    const std::vector<ChordChange>& changes() const noexcept { return log; }

private:
    std::vector<ChordChange> log;
};

/** One line per change: the time in seconds with two decimals and the chord as the panel writes it
    ("0.52  Am"); a line saying so when no chord was followed. */
juce::String chordReportText (const std::vector<ChordChange>& changes);

/** The same as a JSON array of objects with "time", "chord", "root" (0..11, C..B) and "type" (the chord
    mode's chord type index). */
juce::String chordReportJson (const std::vector<ChordChange>& changes);
} // namespace lira::cli
