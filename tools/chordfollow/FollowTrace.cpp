/*
 * Prints, for one take, a text trace of each played chord set against what the follower showed
 * over it. printTrace calls scoreTake only to collect the flip times and throws the tallies away.
 * It then walks the non-rest spans in order while one timeline index `i` moves only forward across
 * all of them, so spans and timeline must both be sorted by time. For each chord it prints the
 * struck notes and muted strokes as millisecond offsets from the chord's start, the chord shown at
 * its onset, and each later change before the chord is released.
 */
#include "FollowTrace.h"

#include "model/HarmonyTables.h"
#include "model/MusicText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace lira::chordfollow
{
namespace
{
    std::string nameOf (int root, int type)
    {
        // A negative root or type prints as "-" instead of a chord symbol.
        return root < 0 || type < 0 ? std::string ("-") : lui::chordSymbol (root, type).toStdString();
    }

    // The double modulo keeps the index in 0..11 for negative notes too: -1 % 12 is -1 in C++, and
    // (-1 + 12) % 12 gives 11.
    const char* noteName (int midiNote) { return harmony::noteNames[(size_t) (((midiNote % 12) + 12) % 12)]; }
} // namespace

void printTrace (int take, const std::vector<PlayedSpan>& spans, const std::vector<FollowedAt>& timeline, bool onlyFlips)
{
    Tallies unused;
    std::vector<double> flips;
    scoreTake (spans, timeline, unused, &flips);
    // Exact equality: a change is marked "!" only when its timeline time is one of the times
    // scoreTake recorded.
    const auto flipAt = [&flips] (double seconds) { return std::find (flips.begin(), flips.end(), seconds) != flips.end(); };
    size_t i = 0;
    for (size_t s = 0; s < spans.size(); ++s)
    {
        const PlayedSpan& chord = spans[s];
        if (chord.rest())
            continue;
        // Reads timeline.back(), so the timeline must not be empty.
        const double until = heldUntil (spans, s, timeline.back().seconds);
        // Whole milliseconds from the chord's onset, truncated: a note at 12.3456 s on a chord
        // starting at 12.0 s prints as 345.
        const auto ms = [&chord] (double seconds) { return (int) (1000.0 * (seconds - chord.start)); };
        if (onlyFlips && std::none_of (flips.begin(), flips.end(), [&] (double f) { return f >= chord.start && f < until; }))
            continue;

        std::printf ("take %d at %7.3f s: %-6s (bass %s) for %d ms\n  struck:", take, chord.start,
                     nameOf (chord.root, chord.type).c_str(), noteName (chord.bassPitchClass), ms (until));
        for (const auto& note : chord.struck)
            std::printf (" %s%d@%d", noteName (note.midiNote), note.midiNote / 12 - 1, ms (note.time));
        for (double time : chord.muted)
            std::printf (" chk@%d", ms (time));
        const double knowable = knowableFrom (chord);
        // The knowable time is printed only when it falls before the chord ends.
        if (knowable < until)
            std::printf ("  (knowable @%d)", ms (knowable));
        std::printf ("\n  shown:");
        // `i` is never reset, so timeline entries consumed by an earlier chord are not read again;
        // this skips entries before this chord's start.
        while (i < timeline.size() && timeline[i].seconds < chord.start)
            ++i;
        // The chord shown at onset is the last entry before the chord's start, or none when the
        // timeline begins later.
        const FollowedChord* shown = i > 0 ? &timeline[i - 1].chord : nullptr;
        // A star marks a shown chord that does not name the played chord.
        if (shown != nullptr)
            std::printf (" %s%s", nameOf (shown->root, shown->type).c_str(),
                         namesPlayedChord (shown->root, shown->type, chord) ? "" : "*");
        for (; i < timeline.size() && timeline[i].seconds < until; ++i)
        {
            const FollowedChord& now = timeline[i].chord;
            // Only a change of root or type is printed; a repeated entry for the same chord only
            // moves `shown` forward.
            if (shown == nullptr || now.root != shown->root || now.type != shown->type)
                std::printf (" -> %s%s@%d%s", nameOf (now.root, now.type).c_str(),
                             namesPlayedChord (now.root, now.type, chord) ? "" : "*", ms (timeline[i].seconds),
                             flipAt (timeline[i].seconds) ? "!" : "");
            shown = &timeline[i].chord;
        }
        std::printf ("\n");
    }
}
} // namespace lira::chordfollow
