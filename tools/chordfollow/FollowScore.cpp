/*
 * Scores a follower's timeline against the chords that were played. scoreTake walks each sounding
 * span's timeline entries from its onset until the next chord begins, with heldUntil giving that
 * end and knowableFrom giving the point from which the chord could be named. The result goes into
 * the ClassTally of the chord's class: right and counted time after settle, knowable time, flips,
 * follow latency and rest figures. ClassTally::add merges tallies across takes and materials, and
 * median condenses the pooled follow times.
 */
#include "FollowScore.h"

#include "model/HarmonyTables.h"

#include <algorithm>
#include <limits>

namespace lira::chordfollow
{
ChordClass classOf (int type)
{
    // Types 2 to 4 are four-note chords and 5 and 6 suspended; every other value, unknown ones
    // included, counts as a triad.
    switch (type)
    {
        case 2: case 3: case 4: return fourNote;
        case 5: case 6: return suspended;
        default: return triads;
    }
}

const char* className (int chordClass)
{
    static const char* names[] { "triads", "four-note", "suspended" };
    // Any out-of-range value, numClasses included, gives "all", the label of the merged rows.
    return chordClass >= 0 && chordClass < numClasses ? names[chordClass] : "all";
}

void ClassTally::add (const ClassTally& other)
{
    countedSeconds += other.countedSeconds;
    rightSeconds += other.rightSeconds;
    knowableSeconds += other.knowableSeconds;
    rightKnowableSeconds += other.rightKnowableSeconds;
    // Follow times are concatenated, not summed, so the merged median covers every chord.
    followSeconds.insert (followSeconds.end(), other.followSeconds.begin(), other.followSeconds.end());
    chords += other.chords;
    flips += other.flips;
    knowableFlips += other.knowableFlips;
    restSeconds += other.restSeconds;
    restHeldSeconds += other.restHeldSeconds;
    restQuietSeconds += other.restQuietSeconds;
}

double knowableFrom (const PlayedSpan& chord)
{
    constexpr int perfectFifth = 7;
    const auto& tones = harmony::chordAt (chord.type);
    double knowable = chord.start;
    // Gives the latest first strike among the non-fifth tones: onset 0.00 with root at 0.02 and
    // third at 0.08 gives 0.08.
    for (int t = 0; t < tones.toneCount; ++t)
    {
        const int interval = tones.tones[(size_t) t];
        if (interval == perfectFifth)
            continue;
        // Folds into one octave: root 9 and interval 4 give 13 % 12 = 1.
        const int pitchClass = (chord.root + interval) % 12;
        const auto struck = std::find_if (chord.struck.begin(), chord.struck.end(),
                                          [pitchClass] (const test::StruckNote& n) { return n.midiNote % 12 == pitchClass; });
        if (struck == chord.struck.end())
            return std::numeric_limits<double>::infinity();
        // The onset is the floor, so a tone struck before it does not make the chord knowable
        // earlier.
        knowable = std::max (knowable, struck->time);
    }
    return knowable;
}

double heldUntil (const std::vector<PlayedSpan>& spans, std::size_t s, double end)
{
    // Rests are skipped: C, rest, rest, F keeps C until F starts; a chord with nothing after it
    // holds until end.
    size_t next = s + 1;
    while (next < spans.size() && spans[next].rest())
        ++next;
    return next < spans.size() ? spans[next].start : end;
}

void scoreTake (const std::vector<PlayedSpan>& spans, const std::vector<FollowedAt>& timeline, Tallies& tallies,
                std::vector<double>* flipTimes)
{
    constexpr double never = std::numeric_limits<double>::infinity();
    size_t first = 0; // the first timeline entry not before the span under way
    for (size_t s = 0; s < spans.size(); ++s)
    {
        const PlayedSpan& chord = spans[s];
        if (chord.rest())
            continue;
        // timeline must hold at least one entry, since back() is taken for the last chord's end.
        const double until = heldUntil (spans, s, timeline.back().seconds);
        const double soundingUntil = chord.end;
        const double knowableAt = knowableFrom (chord);

        ClassTally& tally = tallies[(size_t) classOf (chord.type)];
        ++tally.chords;
        // Spans come in time order, so first only moves forward and entries before this onset are
        // passed once.
        while (first < timeline.size() && timeline[first].seconds < chord.start)
            ++first;

        double followedAt = never;
        bool followedBefore = false; // the written chord was shown, and left, earlier in this span
        // The first entry's length runs from the onset, so only the part of that block after the
        // onset counts.
        double previousTime = chord.start;
        const FollowedChord* previous = nullptr;
        for (size_t i = first; i < timeline.size() && timeline[i].seconds < until; ++i)
        {
            const FollowedAt& at = timeline[i];
            const double length = at.seconds - previousTime; // the chord shown over this block
            previousTime = at.seconds;
            const bool right = namesPlayedChord (at.chord.root, at.chord.type, chord);

            // Latches true once the written chord is shown on two entries in a row.
            followedBefore = followedBefore || (right && followedAt != never);
            if (! right)
                followedAt = never;
            else if (followedAt == never)
                followedAt = at.seconds;

            const double age = at.seconds - chord.start;
            // age is measured at the block's end; with 256-sample blocks the first counted entry
            // ends at or after 150 ms.
            if (age >= settle)
            {
                tally.countedSeconds += length;
                tally.rightSeconds += right ? length : 0.0;
                // A block counts as knowable only when it starts at or after knowableAt.
                const bool knowable = at.seconds - length >= knowableAt;
                if (knowable)
                {
                    tally.knowableSeconds += length;
                    tally.rightKnowableSeconds += right ? length : 0.0;
                }
                // A late change onto the written chord is a slow follow, not a flip.
                const bool lateFollow = right && followedAt == at.seconds && ! followedBefore;
                // previous is set only after settle, so the first counted entry cannot flip; a
                // change needs a different root or type.
                if (previous != nullptr && (previous->root != at.chord.root || previous->type != at.chord.type) && ! lateFollow)
                {
                    ++tally.flips;
                    tally.knowableFlips += knowable ? 1 : 0;
                    if (flipTimes != nullptr)
                        flipTimes->push_back (at.seconds);
                }
            }
            // Rest time starts settle after the chord stops sounding: a chord ending at 2.0 s
            // counts from 2.15 s.
            if (at.seconds >= soundingUntil + settle)
            {
                tally.restSeconds += length;
                tally.restHeldSeconds += right ? length : 0.0;
                tally.restQuietSeconds += at.chord.heard ? 0.0 : length;
            }
            if (age >= settle)
                previous = &at.chord;
        }
        // Latency from onset to the final right run, or infinity when the span ended on a wrong
        // chord.
        tally.followSeconds.push_back (followedAt == never ? never : followedAt - chord.start);
    }
}

double median (std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // For an even count this is the upper middle: 1, 2, 3, 4 give 3; values is a copy, so
    // reordering it is harmless.
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    // nth_element only places the middle value, which is cheaper than a full sort.
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}
} // namespace lira::chordfollow
