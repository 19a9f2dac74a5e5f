/*
 * Prints the follower's score table. Each material gets a row per chord class and an "all" row
 * that merges them. Overall rows per class and an overall "all" row come last. A legend and, when
 * rest time was counted, a line on rests follow. Rows are built by merging ClassTally values with
 * add, so every column is computed from summed times and the pooled follow times.
 */
#include "FollowReport.h"

#include <cmath>
#include <cstdio>

namespace lira::chordfollow
{
namespace
{
    void printRow (const char* kind, const char* chordClass, const ClassTally& t)
    {
        // A zero denominator gives 0 rather than dividing by zero.
        const auto percent = [] (double part, double whole) { return whole > 0.0 ? 100.0 * part / whole : 0.0; };
        const double right = percent (t.rightSeconds, t.countedSeconds);
        // The median is NaN for a row with no chords and infinite when over half the chords were
        // never followed; both print as "never".
        const double follow = median (t.followSeconds);
        int inTime = 0;
        for (double s : t.followSeconds)
            inTime += s <= settle ? 1 : 0;
        // Flips are rated per minute of counted time: 6 flips over 120 counted seconds give 3.00.
        const double minutes = t.countedSeconds / 60.0;
        char followText[32];
        if (std::isfinite (follow))
            std::snprintf (followText, sizeof followText, "%.0f", 1000.0 * follow);
        else
            std::snprintf (followText, sizeof followText, "never");
        const double knowableMinutes = t.knowableSeconds / 60.0;
        // The column widths match the header printed in printTable.
        std::printf ("%-9s %-10s %7d %8.1f %12s %13.1f %11.2f %11.1f %17.1f %19.2f\n", kind, chordClass, t.chords, right, followText,
                     t.chords > 0 ? 100.0 * inTime / t.chords : 0.0, minutes > 0.0 ? t.flips / minutes : 0.0,
                     percent (t.knowableSeconds, t.countedSeconds), percent (t.rightKnowableSeconds, t.knowableSeconds),
                     knowableMinutes > 0.0 ? t.knowableFlips / knowableMinutes : 0.0);
    }
} // namespace

void printTable (const std::vector<KindTallies>& kinds)
{
    std::printf ("%-9s %-10s %7s %8s %12s %13s %11s %11s %17s %19s\n", "material", "class", "chords", "right %", "follow ms",
                 "in 150 ms %", "flips/min", "knowable %", "right % knowable", "flips/min knowable");
    // overall gathers each class across materials; everything gathers the materials' "all" rows.
    Tallies overall {};
    ClassTally everything;
    for (const auto& kind : kinds)
    {
        ClassTally all;
        for (int c = 0; c < numClasses; ++c)
        {
            printRow (kind.kind.c_str(), className (c), kind.tallies[(size_t) c]);
            all.add (kind.tallies[(size_t) c]);
            overall[(size_t) c].add (kind.tallies[(size_t) c]);
        }
        printRow (kind.kind.c_str(), "all", all);
        everything.add (all);
    }
    for (int c = 0; c < numClasses; ++c)
        printRow ("overall", className (c), overall[(size_t) c]);
    printRow ("overall", "all", everything);

    std::printf ("\nright %%: time on the written chord from %.0f ms after each onset to the next chord, rests included\n"
                 "(the chord before a rest counts as held). follow ms: median from onset until the chord is shown for good.\n"
                 "flips/min: changes while the written chord holds, after %.0f ms, but for a first late change onto it.\n"
                 "knowable %%: share of the counted time by which root, third (or suspended tone), seventh and flattened\n"
                 "fifth have all been struck since the onset; right %% knowable: right %% over that time only;\n"
                 "flips/min knowable: the flips in that time, per minute of it (flicker once every telling tone sounded).\n"
                 "Targets: right >= 90 %% for triads, >= 80 %% for four-note and suspended chords, follow <= 150 ms, no flips.\n",
                 1000.0 * settle, 1000.0 * settle);
    // Printed only when some rest time was counted, so the shares never divide by zero.
    if (everything.restSeconds > 0.0)
        std::printf ("In rests (from %.0f ms on): the last chord held %.1f %% of the time, the source not heard %.1f %%.\n",
                     1000.0 * settle, 100.0 * everything.restHeldSeconds / everything.restSeconds,
                     100.0 * everything.restQuietSeconds / everything.restSeconds);
}
} // namespace lira::chordfollow
