#pragma once

#include "FollowScore.h"

#include <string>
#include <vector>

namespace lira::chordfollow
{
struct KindTallies
{
    std::string kind;
    Tallies tallies;
};

/** The table: per kind of material and chord class, and over all of them. */
void printTable (const std::vector<KindTallies>& kinds);
} // namespace lira::chordfollow
