#pragma once

#include "FollowScore.h"

#include <vector>

namespace lira::chordfollow
{
/** Prints each chord of a take: its name as written, its notes as struck and the chords shown over it, each
    with its time from the chord's onset in ms; a shown chord that does not name the written one is starred,
    a change counted as a flip marked "!". Only the chords with a flip are printed when onlyFlips. */
void printTrace (int take, const std::vector<PlayedSpan>& spans, const std::vector<FollowedAt>& timeline, bool onlyFlips);
} // namespace lira::chordfollow
