#include "engine/ChordFollower.h"
#include "model/HarmonyTables.h"
#include "support/PlayedChords.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace lira::test
{
namespace
{
    constexpr double rate = 48000.0;
    constexpr double onset = 0.3;
    // How soon a chord is named after its first note. The measuring tool (tools/chordfollow) shows a
    // median of about 145 ms over strums and piano; a lone chord from silence is a little quicker.
    constexpr double followDeadline = 0.32;

    std::string nameOf (const FollowedChord& c)
    {
        if (! c.known())
            return "none";
        return std::string (harmony::noteNames[(size_t) c.root]) + harmony::chords[(size_t) c.type].name;
    }

    /** Pushes the signal in blocks, reporting the follower's chord and the time after each block. */
    template <typename Callback>
    void follow (ChordFollower& follower, const std::vector<float>& signal, double sampleRate, int blockSize, Callback&& afterBlock)
    {
        for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min<size_t> ((size_t) blockSize, signal.size() - start);
            follower.push (signal.data() + start, n);
            afterBlock ((double) (start + (size_t) n) / sampleRate, follower.current());
        }
    }

    /** Follows the signal from a fresh follower and checks the chord while it is held: every block from
        `deadline` after the span's start until its end must show a name right for it (`what` tells the
        case in a failure). Returns how often the name shown changed in that time. */
    int changesWhileHeld (const std::vector<float>& signal, const PlayedSpan& span, const std::string& what = {},
                          double deadline = followDeadline)
    {
        ChordFollower follower;
        follower.prepare (rate);
        int changes = 0;
        FollowedChord shown;
        follow (follower, signal, rate, 256, [&] (double t, const FollowedChord& c)
                {
                    if (t <= span.start + deadline || t > span.end)
                        return;
                    EXPECT_TRUE (namesPlayedChord (c.root, c.type, span)) << what << " at " << t << " s: " << nameOf (c);
                    changes += shown.known() && (shown.root != c.root || shown.type != c.type) ? 1 : 0;
                    shown = c;
                });
        return changes;
    }

    struct Played
    {
        std::vector<float> samples;
        PlayedSpan span;
    };

    /** One chord from `onset` on, strummed once on a guitar (of pluckString's toneCorner) or struck on a
        piano, ringing until `stop`. */
    Played playChord (int root, int type, bool guitar, double sampleRate = rate, double stop = 1.6, double seconds = 1.8,
                      double toneCorner = 0.0)
    {
        Played played { std::vector<float> ((size_t) (seconds * sampleRate), 0.0f), { onset, seconds, root, type, root, {}, {} } };
        const auto notes = guitar ? guitarVoicing (root, type, 0) : pianoVoicing (root, type, 0, false);
        if (guitar)
            strum (played.samples, sampleRate, notes, onset, stop, 0.02, true, 0.2f, 7u, toneCorner);
        else
            pianoChord (played.samples, sampleRate, notes, onset, stop, 0.07f);
        for (int n : notes)
            if (n >= 0)
            {
                played.span.bassPitchClass = n % 12;
                break;
            }
        return played;
    }

    /** When the chord was first named right and stayed so to the end (infinity if it never did), and the
        chord shown at the end. */
    struct FollowTimes
    {
        double namedAt = std::numeric_limits<double>::infinity();
        FollowedChord last;
    };

    FollowTimes followChord (ChordFollower& follower, const Played& played, double sampleRate = rate, int blockSize = 256)
    {
        FollowTimes times;
        follow (follower, played.samples, sampleRate, blockSize, [&] (double t, const FollowedChord& c)
                {
                    const bool right = namesPlayedChord (c.root, c.type, played.span);
                    if (! right)
                        times.namedAt = std::numeric_limits<double>::infinity();
                    else if (! std::isfinite (times.namedAt))
                        times.namedAt = t;
                    times.last = c;
                });
        return times;
    }
} // namespace

TEST (ChordFollower, HearsNothingBeforeAnyChord)
{
    ChordFollower follower;
    follower.prepare (rate);
    EXPECT_FALSE (follower.current().known());
    const std::vector<float> quiet ((size_t) rate, 0.0f);
    follower.push (quiet.data(), (int) quiet.size());
    EXPECT_FALSE (follower.current().known());
    EXPECT_FALSE (follower.current().heard);
}

/** Every chord type on a few roots, strummed and on the piano, from silence: named within the deadline
    and held to the end. The follower is judged as its measuring tool judges it: at most one chord in ten
    may be missed (the tool's target for triads), and every miss is named. */
TEST (ChordFollower, NamesEveryChordTypeSoonAfterItsOnset)
{
    ChordFollower follower;
    int played = 0, missed = 0;
    std::string misses;
    for (bool guitar : { true, false })
        for (int root : { 0, 4, 9 })
            for (int type = 0; type < (int) harmony::chords.size(); ++type)
            {
                follower.prepare (rate);
                const auto times = followChord (follower, playChord (root, type, guitar));
                ++played;
                if (times.namedAt - onset > followDeadline)
                {
                    ++missed;
                    misses += std::string (guitar ? "\n  guitar " : "\n  piano ") + harmony::noteNames[(size_t) root]
                              + harmony::chords[(size_t) type].name + " ended on " + nameOf (times.last);
                }
            }
    EXPECT_LE (missed, played / 10) << "missed:" << misses;
}

/** A struck triad's overtones rise with its notes: in the first frames from silence they can briefly
    read as a struck seventh. A seventh named so must give way to the triad as soon as it is clear. */
TEST (ChordFollower, AStruckTriadIsNotLeftOnASeventhItsOnsetSuggested)
{
    std::string late;
    for (int root = 0; root < 12; ++root)
    {
        ChordFollower follower;
        follower.prepare (rate);
        const auto times = followChord (follower, playChord (root, 0, false));
        if (times.namedAt - onset > followDeadline)
            late += std::string (" ") + harmony::noteNames[(size_t) root] + " ended on " + nameOf (times.last) + ";";
    }
    EXPECT_EQ (late, "");
}

/** A change of chord is followed, also where every tone of the new chord is in the old one: a seventh
    chord moving to the triad on its third (Am7 to C, Cmaj7 to Em, Dm7 to F) brings no new pitch class,
    only a new bass. A seventh chord is named with its seventh, not as the triad that scores as well
    (Bmaj7 to D#m7 and Em to F#m7 on the piano). On warm strings a strum's low string stands out a frame
    or two after the string above it, which must not stay the bass: taking A for the bass, the follower
    never named the F that follows Dm7. */
TEST (ChordFollower, FollowsAChangeOfChord)
{
    struct Change
    {
        int fromRoot, fromType, toRoot, toType;
    };
    struct Instrument
    {
        const char* name;
        bool guitar;
        double toneCorner;
    };
    const Change changes[] { { 9, 1, 5, 0 }, { 9, 4, 0, 0 }, { 0, 3, 4, 1 }, { 2, 4, 5, 0 }, { 11, 3, 3, 4 }, { 4, 1, 6, 4 } };
    const Instrument instruments[] { { "bright guitar", true, 0.0 }, { "warm guitar", true, 0.5 }, { "piano", false, 0.0 } };
    for (const auto& change : changes)
        for (const auto& instrument : instruments)
        {
            ChordFollower follower;
            follower.prepare (rate);
            const double tone = instrument.toneCorner;
            auto first = playChord (change.fromRoot, change.fromType, instrument.guitar, rate, 1.28, 1.3, tone);
            const auto second = playChord (change.toRoot, change.toType, instrument.guitar, rate, 1.6, 1.8, tone);
            first.samples.insert (first.samples.end(), second.samples.begin(), second.samples.end());
            const Played both { first.samples, { 1.3 + onset, 3.1, change.toRoot, change.toType, second.span.bassPitchClass, {}, {} } };
            const auto times = followChord (follower, both);
            EXPECT_LE (times.namedAt - both.span.start, followDeadline)
                << instrument.name << " " << harmony::noteNames[(size_t) change.fromRoot]
                << harmony::chords[(size_t) change.fromType].symbol << " to " << harmony::noteNames[(size_t) change.toRoot]
                << harmony::chords[(size_t) change.toType].symbol << " ended on " << nameOf (times.last);
        }
}

/** A seventh struck at half the level of the rest of the chord (a sampled piano's upper notes often sound
    far softer than its low ones) rises too little to count as an attack of its own, yet it is plainly
    heard: the chord is held with it, not as its triad. Judged as the follower's tool judges it: at
    most one chord in ten may end on another name, and every one that does is named. */
TEST (ChordFollower, ASoftlyStruckSeventhIsNamed)
{
    constexpr float level = 0.07f;
    int played = 0, missed = 0;
    std::string misses;
    for (int type : { 2, 3, 4 })
        for (int root = 0; root < 12; ++root)
        {
            Played chord { std::vector<float> ((size_t) (1.8 * rate), 0.0f), { onset, 1.8, root, type, root, {}, {} } };
            const int seventh = (root + harmony::chordAt (type).tones[3]) % 12;
            for (int note : pianoVoicing (root, type, 0, false))
                pianoChord (chord.samples, rate, { note }, onset, 1.6, note % 12 == seventh ? 0.5f * level : level);
            ChordFollower follower;
            follower.prepare (rate);
            const auto last = followChord (follower, chord).last;
            ++played;
            if (! namesPlayedChord (last.root, last.type, chord.span))
            {
                ++missed;
                misses += std::string ("\n  ") + harmony::noteNames[(size_t) root] + harmony::chords[(size_t) type].symbol
                          + " ended on " + nameOf (last);
            }
        }
    EXPECT_LE (missed, played / 10) << "missed:" << misses;
}

TEST (ChordFollower, FollowsAChordThatSwellsInWithoutAnAttack)
{
    // Organ-like tones (four harmonics) that fade in and out over 400 ms: no spectral peak ever rises
    // fast enough to read as an attack, so nothing tells the new chord's notes as played. The chord shown
    // must still give way once it no longer fits what sounds.
    const auto swell = [] (std::vector<float>& out, const std::vector<int>& notes, double from, double to)
    {
        constexpr double fade = 0.4;
        for (int note : notes)
        {
            const double hz = noteToHz (note);
            for (size_t i = (size_t) (from * rate); i < (size_t) (to * rate) && i < out.size(); ++i)
            {
                const double t = (double) i / rate;
                const double gain = 0.03 * std::min ({ 1.0, (t - from) / fade, (to - t) / fade });
                double v = 0.0;
                for (int h = 1; h <= 4; ++h)
                    v += std::sin (2.0 * M_PI * hz * h * t) / h;
                out[i] += (float) (gain * v);
            }
        }
    };
    struct Change
    {
        std::vector<int> from, to;
        int toRoot, toType;
    };
    const Change changes[] { { { 48, 52, 55, 60 }, { 45, 52, 57, 60 }, 9, 1 },   // C to Am
                             { { 50, 54, 57, 62 }, { 43, 50, 55, 59 }, 7, 0 },   // D to G
                             { { 52, 55, 59, 64 }, { 48, 55, 60, 64 }, 0, 0 } }; // Em to C
    for (const auto& change : changes)
    {
        std::vector<float> samples ((size_t) (5.0 * rate), 0.0f);
        swell (samples, change.from, 0.1, 2.4);
        swell (samples, change.to, 2.0, 5.0);
        ChordFollower follower;
        follower.prepare (rate);
        const Played played { samples, { 2.0, 5.0, change.toRoot, change.toType, change.to.front() % 12, {}, {} } };
        const auto times = followChord (follower, played);
        EXPECT_LE (times.namedAt, 3.5) << "to " << harmony::noteNames[(size_t) change.toRoot]
                                       << harmony::chords[(size_t) change.toType].symbol << " ended on " << nameOf (times.last);
    }
}

TEST (ChordFollower, HoldsTheChordThroughARestAndAMutedStrumButHearsTheRest)
{
    ChordFollower follower;
    follower.prepare (rate);
    // A strummed D major damped at 1.2 s, a second of silence, then two muted strums.
    auto played = playChord (2, 0, true, rate, 1.2, 3.2);
    const auto notes = guitarVoicing (2, 0, 0);
    mutedStrum (played.samples, rate, notes, 2.2, 0.2f, 3u);
    mutedStrum (played.samples, rate, notes, 2.6, 0.2f, 4u);

    follow (follower, played.samples, rate, 128, [&] (double t, const FollowedChord& c)
            {
                EXPECT_TRUE (t <= onset + followDeadline || namesPlayedChord (c.root, c.type, played.span))
                    << "at " << t << " s: " << nameOf (c);
                EXPECT_TRUE (t <= onset + 0.05 || t >= 1.1 || c.heard) << "sounding at " << t << " s";
                EXPECT_TRUE (t <= 1.5 || t >= 2.2 || ! c.heard) << "silent at " << t << " s";
            });
}

/** A strummed chord held through up strums and a muted strum: the top strings alone often suit another
    name made of the chord's own tones (the top of A7 is C#dim, of Bm7 is D), but the low strings ring on
    and nothing the chord lacks was played, so the chord shown stays. */
TEST (ChordFollower, HoldsAStrummedChordThroughUpStrumsAndAMutedStrum)
{
    struct Held
    {
        int root, type, variant;
    };
    for (const Held held : { Held { 9, 2, 1 }, Held { 11, 4, 1 }, Held { 0, 2, 1 }, Held { 5, 1, 0 }, Held { 0, 7, 2 } })
    {
        const auto notes = guitarVoicing (held.root, held.type, held.variant);
        Played played { std::vector<float> ((size_t) (3.0 * rate), 0.0f), { onset, 3.0, held.root, held.type, -1, {}, {} } };
        for (int n : notes)
            if (n >= 0 && played.span.bassPitchClass < 0)
                played.span.bassPitchClass = n % 12;
        // Down at the onset, up strums on the off-beats (the low strings left ringing), a muted strum and
        // a last down strum.
        // Each string rings until the next strum that meets it, or the muted strum at 1.6 s.
        const auto upHits = strummedStrings (notes, false);
        const auto stopsWhenUpHitsAt = [&] (double time)
        {
            std::vector<double> stops (notes.size(), 1.6);
            for (size_t s = 0; s < notes.size(); ++s)
                stops[s] = upHits[s] ? time : 1.6;
            return stops;
        };
        strum (played.samples, rate, notes, onset, stopsWhenUpHitsAt (onset + 0.45), 0.02, true, 0.2f, 11u);
        strum (played.samples, rate, notes, onset + 0.45, stopsWhenUpHitsAt (onset + 0.9), 0.015, false, 0.14f, 12u);
        strum (played.samples, rate, notes, onset + 0.9, stopsWhenUpHitsAt (1.6), 0.015, false, 0.14f, 13u);
        mutedStrum (played.samples, rate, notes, 1.6, 0.2f, 14u);
        strum (played.samples, rate, notes, 2.0, 2.8, 0.02, true, 0.2f, 15u);

        const std::string what = std::string (harmony::noteNames[(size_t) held.root]) + harmony::chords[(size_t) held.type].symbol;
        EXPECT_EQ (changesWhileHeld (played.samples, played.span, what), 0) << what;
    }
}

// The chord's third lies on the low root's fifth overtone, so the transcription weakens it along with the
// overtones: a loud melody note a ninth above would read as a Sus2 if the struck chord did not hold.
TEST (ChordFollower, APassingNoteDoesNotFlipAHeldChord)
{
    // A held C major on the piano; a melody steps D - F - D over it, each note loud and fresh.
    auto played = playChord (0, 0, false, rate, 3.0, 3.2);
    pianoChord (played.samples, rate, { 74 }, 1.0, 1.4, 0.12f);
    pianoChord (played.samples, rate, { 77 }, 1.4, 1.8, 0.12f);
    pianoChord (played.samples, rate, { 74 }, 1.8, 2.2, 0.12f);

    EXPECT_EQ (changesWhileHeld (played.samples, played.span), 0);
}

// In a strummed take, Gmaj7 (G2 F#3 B3 D4) struck down and, a second later, struck again: the fresh
// strings' upper partials rise with their attack, some on A# and C#, the tones that would make the chord
// Gdim. They rose like notes, but no note is heard there, so they tell no new chord.
TEST (ChordFollower, PartialsRisingWithARestrikeDoNotFlipAHeldChord)
{
    const auto take = playProgression (Playing::strum, 24, rate, 2011u, 0.0); // bright strings, whose partials rise like notes
    const auto held = std::find_if (take.spans.begin(), take.spans.end(),
                                    [] (const PlayedSpan& s) { return s.root == 7 && s.type == 3 && s.start > 10.0; });
    ASSERT_NE (held, take.spans.end());
    EXPECT_EQ (changesWhileHeld (take.samples, *held), 0);
}

// In a picked take, Em over G (G2 E3 G3 B3 E4 ...) is named Em7 a second in, on the overtones of its
// strings, though no D is picked. The D is no note the transcription hears while Em keeps winning, so the
// seventh is dropped again before the chord ends.
TEST (ChordFollower, DropsASeventhThatIsNoNoteOfTheChord)
{
    const auto take = playProgression (Playing::arpeggio, 24, rate, 1101u);
    const auto held = std::find_if (take.spans.begin(), take.spans.end(), [] (const PlayedSpan& s)
                                    { return s.root == 4 && s.type == 1 && s.bassPitchClass == 7 && s.start > 30.0; });
    ASSERT_TRUE (held != take.spans.end() && held + 1 != take.spans.end());
    const double until = (held + 1)->start;
    ChordFollower follower;
    follower.prepare (rate);
    follow (follower, take.samples, rate, 256, [&] (double t, const FollowedChord& c)
            {
                if (t > until - 0.3 && t <= until)
                {
                    EXPECT_TRUE (namesPlayedChord (c.root, c.type, *held)) << "at " << t << " s: " << nameOf (c);
                }
            });
}

// In a picked take, G#m (G#3 G#4 B4 ...) follows B major. Its bass G# is no tone of B, but the chord only
// reads clearly as G#m once its B and D# ring with it, more than a third of a second after the G# was
// picked: the bass still under it tells the change then.
TEST (ChordFollower, ABassTheChordShownLacksStillTellsTheChangeOnceTheChordIsClear)
{
    const auto take = playProgression (Playing::arpeggio, 24, rate, 1100u);
    const auto held = std::find_if (take.spans.begin(), take.spans.end(), [] (const PlayedSpan& s)
                                    { return s.root == 8 && s.type == 1 && s.start > 20.0; });
    ASSERT_TRUE (held != take.spans.end() && held + 1 != take.spans.end());
    EXPECT_EQ (changesWhileHeld (take.samples, *held, "G#m after B", 0.8), 0);
}

/** A Sus4 and the Sus2 on its fourth are the same notes: only the bass tells them apart, so a change
    from one to the other brings no tone the chord shown lacks. Strummed, each in its first fingering,
    the second chord is named on its new bass and held. */
TEST (ChordFollower, FollowsAChangeToTheSameNotesOnAnotherBass)
{
    constexpr int sus4 = 5, sus2 = 6;
    struct Change
    {
        int fromRoot, fromType, toRoot, toType;
    };
    for (const Change change : { Change { 9, sus4, 2, sus2 }, Change { 7, sus4, 0, sus2 }, Change { 2, sus2, 9, sus4 },
                                 Change { 4, sus2, 11, sus4 } })
    {
        constexpr double second = 1.5, end = 3.5;
        std::vector<float> samples ((size_t) (end * rate), 0.0f);
        strum (samples, rate, guitarVoicing (change.fromRoot, change.fromType, 0), onset, second - 0.02, 0.02, true, 0.2f, 7u);
        const auto notes = guitarVoicing (change.toRoot, change.toType, 0);
        strum (samples, rate, notes, second, end, 0.02, true, 0.2f, 9u);
        const PlayedSpan span { second, end, change.toRoot, change.toType,
                                *std::find_if (notes.begin(), notes.end(), [] (int n) { return n >= 0; }) % 12, {}, {} };
        const std::string what = nameOf ({ change.fromRoot, change.fromType }) + " to " + nameOf ({ change.toRoot, change.toType });
        EXPECT_EQ (changesWhileHeld (samples, span, what, 0.7), 0) << what;
    }
}

/** A picked arpeggio starts with its bass string alone, whose high overtones fall near a seventh (the 7th
    harmonic) or a second (the 9th). Until those tones are played, the chord is named at most as the
    triad on that bass; once they are picked, the seventh or suspended chord is named. */
TEST (ChordFollower, ALoneBassStringIsNamedNoSeventhOrSuspendedChordUntilThatToneIsPicked)
{
    struct Arpeggio
    {
        std::vector<int> notes; // picked one after another, each ringing on
        unsigned seed;          // of the bass string's pluck
        int root, type;         // the chord they end on
    };
    // E7 (E D G# B), Cmaj7 (C B E G), Fm7 (F Eb Ab C) and Bsus4 (B E F# B) from their low strings up; these
    // bass plucks on their own suit a Sus4 or a Séptima best.
    const Arpeggio arpeggios[] { { { 40, 62, 68, 71 }, 1u, 4, 2 }, { { 48, 59, 64, 67 }, 7u, 0, 3 },
                                 { { 41, 51, 56, 60 }, 7u, 5, 4 }, { { 47, 64, 66, 71 }, 1u, 11, 5 } };
    constexpr double step = 0.4;
    for (const auto& arpeggio : arpeggios)
    {
        std::vector<float> samples ((size_t) (rate * (onset + step * (double) arpeggio.notes.size() + 0.6)), 0.0f);
        for (size_t i = 0; i < arpeggio.notes.size(); ++i)
            pluckString (samples, rate, arpeggio.notes[i], onset + step * (double) i, (double) samples.size() / rate, 0.25f,
                         arpeggio.seed + 100u * (unsigned) i);
        ChordFollower follower;
        follower.prepare (rate);
        constexpr int major = 0;
        FollowedChord last;
        follow (follower, samples, rate, 256, [&] (double t, const FollowedChord& c)
                {
                    if (t < onset + step)
                    {
                        EXPECT_TRUE (! c.known() || (c.root == arpeggio.root && c.type == major))
                            << "at " << t << " s: " << nameOf (c);
                    }
                    last = c;
                });
        EXPECT_TRUE (last.root == arpeggio.root && last.type == arpeggio.type) << "ended on " << nameOf (last);
    }
}

/** A seventh chord picked from its bass up to its seventh before its third: the bass and the seventh a
    tone below its octave also suit a Sus2 on the seventh (C# and B in Bsus2). The chord is named on its
    bass throughout, and ends on the seventh chord once the third is picked. */
TEST (ChordFollower, ABassAndItsSeventhPickedAloneAreNamedOnTheBass)
{
    struct Arpeggio
    {
        std::vector<int> notes; // bass, seventh, third, fifth
        int root;
    };
    const Arpeggio arpeggios[] { { { 49, 59, 65, 68 }, 1 }, { { 54, 64, 70, 73 }, 6 },
                                 { { 45, 55, 61, 64 }, 9 }, { { 46, 56, 62, 65 }, 10 } };
    constexpr int seventh = 2;
    constexpr double step = 0.3;
    for (const auto& arpeggio : arpeggios)
    {
        std::vector<float> samples ((size_t) (rate * (onset + step * (double) arpeggio.notes.size() + 0.6)), 0.0f);
        for (size_t i = 0; i < arpeggio.notes.size(); ++i)
            pluckString (samples, rate, arpeggio.notes[i], onset + step * (double) i, (double) samples.size() / rate, 0.2f,
                         3u + 50u * (unsigned) i);
        ChordFollower follower;
        follower.prepare (rate);
        FollowedChord last;
        follow (follower, samples, rate, 256, [&] (double t, const FollowedChord& c)
                {
                    if (c.known())
                    {
                        EXPECT_EQ (c.root, arpeggio.root) << "at " << t << " s: " << nameOf (c);
                    }
                    last = c;
                });
        EXPECT_TRUE (last.root == arpeggio.root && last.type == seventh) << "ended on " << nameOf (last);
    }
}

/** Each rate the host may run at, prepared one after the other on the same follower. */
TEST (ChordFollower, FollowsAtEveryRateAfterPrepareAndForgetsOnReset)
{
    ChordFollower follower;
    int type = 0;
    for (double sampleRate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        follower.prepare (sampleRate);
        const auto played = playChord (7, type, false, sampleRate);
        const auto times = followChord (follower, played, sampleRate, 512);
        EXPECT_LE (times.namedAt - onset, followDeadline) << sampleRate << " Hz: " << nameOf (times.last);
        follower.reset();
        EXPECT_EQ (follower.current(), FollowedChord {});
        type = (type + 3) % (int) harmony::chords.size();
    }
}

/** The frame's work runs at fixed points of the decimated stream, so any split into blocks gives the
    same chords at the same samples as pushing one sample at a time. */
TEST (ChordFollower, AnyBlockSizeGivesTheSameChordsAsSingleSamples)
{
    auto played = playChord (4, 4, true, rate, 0.9, 1.0);
    const auto next = playChord (11, 7, false, rate, 0.9, 1.2);
    played.samples.insert (played.samples.end(), next.samples.begin(), next.samples.end());

    constexpr int checkEvery = 8192; // a multiple of every block size below that is a power of two
    const auto trace = [&] (int blockSize)
    {
        ChordFollower follower;
        follower.prepare (rate);
        std::vector<int32_t> words;
        for (size_t chunk = 0; chunk < played.samples.size(); chunk += checkEvery)
        {
            const size_t end = std::min (played.samples.size(), chunk + checkEvery);
            for (size_t start = chunk; start < end; start += (size_t) blockSize)
                follower.push (played.samples.data() + start, (int) std::min<size_t> ((size_t) blockSize, end - start));
            words.push_back (follower.current().pack());
        }
        return words;
    };
    const auto reference = trace (1);
    EXPECT_TRUE (FollowedChord::unpack (reference.back()).known());
    for (int blockSize : { 7, 64, 333, 4096, 8192 })
        EXPECT_EQ (trace (blockSize), reference) << "blocks of " << blockSize;
}

TEST (ChordFollower, RecoversFromNonFiniteAndAbsurdInput)
{
    ChordFollower follower;
    follower.prepare (rate);
    const auto first = playChord (0, 1, true);
    followChord (follower, first);

    std::vector<float> garbage (4800);
    for (size_t i = 0; i < garbage.size(); ++i)
    {
        const float values[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.3f };
        garbage[i] = values[i % std::size (values)];
    }
    follower.push (garbage.data(), (int) garbage.size());
    EXPECT_TRUE (namesPlayedChord (follower.current().root, follower.current().type, first.span)) << nameOf (follower.current());

    const auto second = playChord (7, 2, false);
    const auto times = followChord (follower, second);
    EXPECT_LE (times.namedAt - onset, followDeadline) << nameOf (times.last);
}
} // namespace lira::test
