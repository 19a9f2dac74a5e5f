/*
 * Prints the key-quality reports from the corpus and the finished runs. printCorpus sums up what
 * the pieces contain, and printPieces lists each melody. printAcceptance tallies runs by condition
 * and style through Tally and adds an "all" row per condition. printWrittenNoteReference scores
 * key profiles on the written notes alone, as a baseline without audio. printWrongKeys lists each
 * wrong acceptance, and printTargets checks the totals against fixed ratios.
 */
#include "KeyQualityReport.h"

#include "KeyRelation.h"
#include "WrittenNotes.h"
#include "model/HarmonyTables.h"
#include "model/KeyDetection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace lira::keyquality
{
namespace
{
    const char* conditionName (bool accompanied) { return accompanied ? "accompanied" : "melody alone"; }

    // Takes a copy so the caller's order is untouched; empty gives 0. Example: {3, 1, 2, 4} sorts
    // to 1, 2, 3, 4, giving (2 + 3) / 2 = 2.5.
    double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::sort (values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    // A fractional MIDI note: 440 Hz gives 69, 220 Hz gives 57.
    double hzToNote (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }

    std::string noteName (double hz)
    {
        const int note = (int) std::lround (hzToNote (hz));
        // The rounded note gives the name and the octave note / 12 - 1: 440 Hz rounds to 69, in
        // octave 4.
        return std::string (harmony::noteNames[(size_t) (note % 12)]) + std::to_string (note / 12 - 1);
    }

    // A zero total gives 0 instead of dividing by zero.
    double percent (int count, int total) { return total > 0 ? 100.0 * count / total : 0.0; }

    /** The figures of one row of the acceptance table. */
    struct Tally
    {
        // `pieces` counts the runs added; right + wrong + none always equals it.
        int pieces = 0, right = 0, wrong = 0, none = 0, rightBy10 = 0, rightBy20 = 0;
        std::map<KeyRelation, int> wrongKinds;
        std::vector<double> acceptSeconds;
        std::array<int, checkpointSeconds.size()> bestRight {};

        void add (const PieceRun& run)
        {
            const auto& d = run.detection;
            const int key = run.piece->key;
            ++pieces;
            // No result was accepted within the time limit.
            if (d.acceptedKey < 0)
                ++none;
            else
            {
                acceptSeconds.push_back (d.acceptedSeconds);
                if (d.acceptedKey == key)
                {
                    ++right;
                    // Only right acceptances count toward these; a wrong one at 5 s counts in
                    // neither.
                    rightBy10 += d.acceptedSeconds <= 10.0 ? 1 : 0;
                    rightBy20 += d.acceptedSeconds <= 20.0 ? 1 : 0;
                }
                else
                {
                    ++wrong;
                    // Each wrong acceptance is filed under its relation to the written key.
                    ++wrongKinds[relationOf (key, d.acceptedKey)];
                }
            }
            // Counted apart from acceptance, so a run can have the right best key at 10 s even if
            // it accepted a wrong key or none.
            for (size_t c = 0; c < checkpointSeconds.size(); ++c)
                bestRight[c] += d.bestAt[c] == key ? 1 : 0;
        }

        void print (const char* condition, const char* style) const
        {
            // find rather than operator[], since print is const and must not insert.
            const auto kind = [this] (KeyRelation r) { const auto it = wrongKinds.find (r); return it == wrongKinds.end() ? 0 : it->second; };
            std::printf ("%-13s %-10s %6d %6d %6d  %3d %3d %3d %3d %5d %7d %7d",
                         condition, style, pieces, right, wrong,
                         kind (KeyRelation::relative), kind (KeyRelation::parallel), kind (KeyRelation::fifth), kind (KeyRelation::other),
                         none, rightBy10, rightBy20);
            // With no acceptance in the row, median and max print as "-".
            if (acceptSeconds.empty())
                std::printf ("  %7s %6s", "-", "-");
            else
                std::printf ("  %7.1f %6.1f", median (acceptSeconds), *std::max_element (acceptSeconds.begin(), acceptSeconds.end()));
            std::printf ("   ");
            // The share of this row's pieces whose best key was right at each checkpoint.
            for (int r : bestRight)
                std::printf (" %5.0f%%", percent (r, pieces));
            std::printf ("\n");
        }
    };
} // namespace

void printCorpus (const std::vector<test::CorpusPiece>& pieces)
{
    if (pieces.empty())
        return;

    // Distinct keys per style, used to tell whether every style covers all 24.
    std::map<std::string, std::set<int>> keysByStyle;
    std::map<std::string, int> styles, textures, progressions, meters;
    std::vector<double> lengths, tempi, bandRatios;
    double lowestHz = 1e9, highestHz = 0.0;
    int notes = 0, rests = 0, glides = 0, raised = 0, natural = 0, minorPieces = 0, minorWithRaised = 0;
    std::vector<double> middles; // each melody's median note
    for (const auto& p : pieces)
    {
        ++styles[test::styleName (p.style)];
        keysByStyle[test::styleName (p.style)].insert (p.key);
        ++textures[test::textureName (p.texture)];
        ++progressions[p.progression];
        ++meters[std::to_string (p.beatsPerBar) + "/4"];
        lengths.push_back (p.seconds);
        tempi.push_back (p.beatsPerMinute);
        bandRatios.push_back (p.bandToVoice);

        std::vector<double> pitches;
        for (const auto& n : p.melody)
        {
            lowestHz = std::min (lowestHz, n.hz);
            highestHz = std::max (highestHz, n.hz);
            pitches.push_back (n.hz);
            ++notes;
            // A note with restBefore > 0 counts as after a rest, otherwise as a glide, so rests +
            // glides = notes; a first note with zero restBefore counts as a glide.
            rests += n.restBefore > 0.0 ? 1 : 0;
            glides += n.restBefore > 0.0 ? 0 : 1;
        }
        middles.push_back (median (pitches));

        // Only pieces with key 12 or above feed the seventh counts.
        if (p.key >= 12)
        {
            ++minorPieces;
            raised += p.raisedSevenths;
            natural += p.naturalSevenths;
            minorWithRaised += p.raisedSevenths > 0 ? 1 : 0;
        }
    }

    const auto counts = [] (const std::map<std::string, int>& m)
    {
        std::string text;
        for (const auto& [name, count] : m)
            text += (text.empty() ? "" : ", ") + name + " " + std::to_string (count);
        return text;
    };
    // Needs a non-empty vector; the early return on no pieces ensures that, since every piece adds
    // one value to each list.
    const auto range = [] (const std::vector<double>& v) { return std::make_pair (*std::min_element (v.begin(), v.end()), *std::max_element (v.begin(), v.end())); };

    std::printf ("Corpus: %zu synthetic pieces, every piece sung alone and over a band (%zu runs)\n", pieces.size(), 2 * pieces.size());
    // Starts at 24, so the note in parentheses appears only when the style with the fewest
    // distinct keys still has all 24.
    size_t fewestKeys = 24;
    for (const auto& [style, keys] : keysByStyle)
        fewestKeys = std::min (fewestKeys, keys.size());
    std::printf ("  styles: %s%s\n", counts (styles).c_str(), fewestKeys == 24 ? " (each style in all 24 keys)" : "");
    std::printf ("  length %.1f to %.1f s (median %.1f); tempo %.0f to %.0f bpm; metre %s\n",
                 range (lengths).first, range (lengths).second, median (lengths), range (tempi).first, range (tempi).second, counts (meters).c_str());
    std::printf ("  voice: %d notes, %.0f to %.0f Hz (MIDI %.0f to %.0f); a melody's median note %.0f to %.0f Hz (median %.0f);\n"
                 "         vowels a o e i u, vibrato 20-45 cents, %d legato glides, %d notes after a rest or gap\n",
                 notes, lowestHz, highestHz, hzToNote (lowestHz), hzToNote (highestHz), range (middles).first, range (middles).second,
                 median (middles), glides, rests);
    for (int s = 0; s < test::numMelodyStyles; ++s)
    {
        // Moves of up to two semitones are steps; a fourth or more is a leap. A phrase ends before a rest.
        int moves = 0, steps = 0, leaps = 0, phraseEnds = 0, onTonic = 0;
        for (const auto& p : pieces)
        {
            if ((int) p.style != s)
                continue;
            for (size_t i = 0; i < p.melody.size(); ++i)
            {
                const double note = hzToNote (p.melody[i].hz);
                // Only moves with no rest between count. Thresholds of 2.5 and 4.5 sit between
                // whole semitones: 2 counts as a step, 5 as a leap, and 3 or 4 as neither.
                if (i > 0 && p.melody[i].restBefore <= 0.0)
                {
                    const double interval = std::abs (note - hzToNote (p.melody[i - 1].hz));
                    ++moves;
                    steps += interval < 2.5 ? 1 : 0;
                    leaps += interval > 4.5 ? 1 : 0;
                }
                // A phrase ends at the last note or before a rest longer than 0.2 s; shorter rests
                // still count as rests above.
                if (i + 1 == p.melody.size() || p.melody[i + 1].restBefore > 0.2)
                {
                    ++phraseEnds;
                    // Compares pitch class with the key modulo 12: rounded note 62 with key 2
                    // gives 60 % 12 = 0, so the phrase ends on the tonic.
                    onTonic += ((int) std::lround (note) - p.key) % 12 == 0 ? 1 : 0;
                }
            }
        }
        if (moves > 0)
            std::printf ("  %-10s legato moves: %.0f%% steps, %.0f%% leaps of a fourth or more; %.0f%% of phrases end on the tonic\n",
                         test::styleName ((test::MelodyStyle) s), percent (steps, moves), percent (leaps, moves), percent (onTonic, phraseEnds));
    }
    std::printf ("  minor melodies (%d): %d raised sevenths (harmonic minor) in %d pieces, %d natural sevenths\n",
                 minorPieces, raised, minorWithRaised, natural);
    std::printf ("  band: %s, with a bass; band/voice RMS %.2f to %.2f\n", counts (textures).c_str(), range (bandRatios).first, range (bandRatios).second);
    std::printf ("  progressions (then V - I at the end): %s\n\n", counts (progressions).c_str());
}

void printPieces (const std::vector<test::CorpusPiece>& pieces)
{
    for (const auto& p : pieces)
    {
        std::printf ("%s: %.0f bpm in %d/4, %.1f s, %s (%s), band/voice %.2f, vibrato %.0f cents at %.1f Hz, formants %+.1f st\n  ",
                     p.name.c_str(), p.beatsPerMinute, p.beatsPerBar, p.seconds, test::textureName (p.texture), p.progression.c_str(),
                     p.bandToVoice, p.voice.vibratoCents, p.voice.vibratoHz, p.voice.formantShiftSemitones);
        for (const auto& n : p.melody)
            std::printf ("%s%s ", n.restBefore > 0.0 ? "| " : "", noteName (n.hz).c_str());
        std::printf ("\n");
    }
}

void printAcceptance (const std::vector<PieceRun>& runs)
{
    std::printf ("Acceptance (model/KeyAcceptance); a detection ends at its first accepted result or after %.0f s\n", KeyDetection::giveUpSeconds);
    std::printf ("%-13s %-10s %6s %6s %6s  %-15s %5s %7s %7s  %-14s   %s\n", "condition", "style", "pieces", "right", "wrong",
                 "rel par 5th oth", "none", "right", "right", "accept s", "detector's best key right at");
    std::printf ("%-13s %-10s %6s %6s %6s  %-15s %5s %7s %7s  %7s %6s   ", "", "", "", "", "", "", "", "<=10s", "<=20s", "median", "max");
    for (double c : checkpointSeconds)
        std::printf (" %5.0fs", c);
    std::printf ("\n");

    for (bool accompanied : { false, true })
    {
        Tally all;
        for (int s = 0; s < test::numMelodyStyles; ++s)
        {
            Tally tally;
            for (const auto& run : runs)
                if (run.accompanied == accompanied && (int) run.piece->style == s)
                    tally.add (run);
            if (tally.pieces == 0)
                continue;
            tally.print (conditionName (accompanied), test::styleName ((test::MelodyStyle) s));
            for (const auto& run : runs)
                if (run.accompanied == accompanied && (int) run.piece->style == s)
                    all.add (run);
        }
        if (all.pieces > 0)
            all.print (conditionName (accompanied), "all");
    }
    std::printf ("\n");
}

void printWrittenNoteReference (const std::vector<test::CorpusPiece>& pieces)
{
    std::printf ("Key profiles on the melody's written notes, weighted by their length (no audio, no chords)\n");
    std::printf ("%-10s %6s   right at", "style", "pieces");
    for (double c : checkpointSeconds)
        std::printf (" %5.0fs", c);
    std::printf ("   wrong at %.0f s: rel par 5th oth\n", checkpointSeconds.back());
    // `s` runs one past the last style; that extra pass takes every piece for the "all" row.
    for (int s = 0; s <= test::numMelodyStyles; ++s)
    {
        int count = 0;
        std::array<int, checkpointSeconds.size()> right {};
        std::map<KeyRelation, int> wrongKinds;
        for (const auto& p : pieces)
        {
            if (s < test::numMelodyStyles && (int) p.style != s)
                continue;
            ++count;
            for (size_t c = 0; c < checkpointSeconds.size(); ++c)
                right[c] += writtenMelodyKey (p, checkpointSeconds[c]) == p.key ? 1 : 0;
            // Every piece is classified, right ones included, but only the four wrong kinds are
            // printed.
            ++wrongKinds[relationOf (p.key, writtenMelodyKey (p, checkpointSeconds.back()))];
        }
        if (count == 0)
            continue;
        std::printf ("%-10s %6d   %8s", s < test::numMelodyStyles ? test::styleName ((test::MelodyStyle) s) : "all", count, "");
        for (int r : right)
            std::printf (" %5.0f%%", percent (r, count));
        // operator[] inserts a zero for a kind never seen, which is fine on this local map.
        std::printf ("   %15s %3d %3d %3d %3d\n", "", wrongKinds[KeyRelation::relative], wrongKinds[KeyRelation::parallel],
                     wrongKinds[KeyRelation::fifth], wrongKinds[KeyRelation::other]);
    }
    std::printf ("\n");
}

void printWrongKeys (const std::vector<PieceRun>& runs)
{
    std::printf ("Wrong keys accepted\n");
    int count = 0;
    for (const auto& run : runs)
    {
        const auto& d = run.detection;
        // Skips runs that accepted nothing or accepted the right key.
        if (d.acceptedKey < 0 || d.acceptedKey == run.piece->key)
            continue;
        const auto& r = d.acceptedResult;
        // The stage comes from the accepted result: solo voice, else accompanied, else "not judged
        // yet".
        std::printf ("  %-13s %-24s as %-9s (%s) at %4.1f s: confidence %.2f, margin %.3f, stable %.1f s, %s, chords %.1f; best at the end %s\n",
                     conditionName (run.accompanied), run.piece->name.c_str(), test::keyName (d.acceptedKey).c_str(),
                     relationName (relationOf (run.piece->key, d.acceptedKey)), d.acceptedSeconds, r.confidence, r.margin,
                     r.stableSeconds, r.soloVoice ? "solo voice" : r.accompanied ? "accompanied" : "not judged yet", r.chordWeight,
                     d.finalKey >= 0 ? test::keyName (d.finalKey).c_str() : "none");
        ++count;
    }
    if (count == 0)
        std::printf ("  none\n");
    std::printf ("\n");
}

void printTargets (const std::vector<PieceRun>& runs)
{
    int alone = 0, aloneWrong = 0, aloneRightBy20 = 0, accompanied = 0, accompaniedWrong = 0, accompaniedRightBy10 = 0;
    for (const auto& run : runs)
    {
        const auto& d = run.detection;
        const bool right = d.acceptedKey == run.piece->key;
        const bool wrong = d.acceptedKey >= 0 && ! right;
        if (run.accompanied)
        {
            ++accompanied;
            accompaniedWrong += wrong ? 1 : 0;
            accompaniedRightBy10 += right && d.acceptedSeconds <= 10.0 ? 1 : 0;
        }
        else
        {
            ++alone;
            aloneWrong += wrong ? 1 : 0;
            aloneRightBy20 += right && d.acceptedSeconds <= 20.0 ? 1 : 0;
        }
    }

    const auto line = [] (const char* what, int count, int total, bool met)
    { std::printf ("  %-58s %3d of %3d (%5.1f%%)  %s\n", what, count, total, percent (count, total), met ? "met" : "MISSED"); };

    std::printf ("Targets\n");
    if (alone > 0)
    {
        // The ratio is checked in integers: 3 wrong of 60 gives 60 ≤ 60 and is met, while 4 wrong
        // is missed.
        line ("melody alone: wrong key accepted, at most 1 in 20", aloneWrong, alone, aloneWrong * 20 <= alone);
        line ("melody alone: right key accepted by 20 s, at least half", aloneRightBy20, alone, aloneRightBy20 * 2 >= alone);
    }
    if (accompanied > 0)
    {
        // 95% is checked as 100 × count ≥ 95 × total: 57 of 60 gives 5700 ≥ 5700 and is met.
        line ("accompanied: right key accepted within 10 s, at least 95%", accompaniedRightBy10, accompanied, accompaniedRightBy10 * 100 >= 95 * accompanied);
        line ("accompanied: wrong key accepted, none", accompaniedWrong, accompanied, accompaniedWrong == 0);
    }
    std::printf ("\n");
}
} // namespace lira::keyquality
