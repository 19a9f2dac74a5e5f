#pragma once

#include "model/FollowedChord.h"
#include "support/PlayedChords.h"

#include <array>
#include <cstddef>
#include <vector>

namespace lira::chordfollow
{
using test::PlayedSpan;

/** The chord types grouped as the table shows them. */
enum ChordClass
{
    triads,    // Mayor, Menor, Disminuido
    fourNote,  // Séptima, Mayor 7, Menor 7
    suspended, // Sus4, Sus2
    numClasses
};
ChordClass classOf (int type);
const char* className (int chordClass);

/** What the follower showed after a block: the time of the block's last sample and the chord. */
struct FollowedAt
{
    double seconds;
    FollowedChord chord;
};

/** Tallies of one kind of material and one chord class. Times are counted from `settle` after each
    chord's onset until the next chord's (a rest in between belongs to the chord before, held). */
struct ClassTally
{
    double countedSeconds = 0.0, rightSeconds = 0.0;
    // The part of the counted time from when every telling tone has been struck (see knowableFrom) on.
    double knowableSeconds = 0.0, rightKnowableSeconds = 0.0;
    std::vector<double> followSeconds; // per chord; infinity when it was never followed for good
    int chords = 0;
    int flips = 0; // changes of the followed chord while the written one held, after the settling time
    int knowableFlips = 0; // ...of them, those in the knowable time: flicker on a chord whose notes have all sounded

    double restSeconds = 0.0, restHeldSeconds = 0.0, restQuietSeconds = 0.0;

    void add (const ClassTally& other);
};

using Tallies = std::array<ClassTally, numClasses>;

constexpr double settle = 0.150;

/** When the chord could first be named from what was struck since its onset: the time by which its root,
    its third (or suspended tone), its seventh and a flattened fifth have each sounded; the perfect fifth tells
    no chord apart. Infinity when one of them is never struck. */
double knowableFrom (const PlayedSpan& chord);

/** When the chord spans[s] gives way to the next chord: it holds through any rests after it, and the last
    one until `end`. */
double heldUntil (const std::vector<PlayedSpan>& spans, std::size_t s, double end);

/** Scores one take's timeline (in time order, one entry per block) against what was played; the times of
    the flips counted go to flipTimes when given. */
void scoreTake (const std::vector<PlayedSpan>& spans, const std::vector<FollowedAt>& timeline, Tallies& tallies,
                std::vector<double>* flipTimes = nullptr);

double median (std::vector<double> values);
} // namespace lira::chordfollow
