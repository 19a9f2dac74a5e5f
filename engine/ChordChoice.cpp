#include "engine/ChordChoice.h"

#include "model/HarmonyTables.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>

namespace lira
{
namespace
{
    // The templates: a root heard in the bass adds a little, each overtone weighs less than the one below.
    constexpr double bassRootBonus = 0.1;
    constexpr double overtoneDecay = 0.6;   // each overtone in a template weighs this much of the one below
    constexpr double minimumScore = 0.85;   // a frame whose best chord explains less is no chord

    // When the chord shown changes.
    constexpr int confirmingFrames = 5;     // a challenger wins this many frames (about 50 ms) in a row...
    constexpr double switchMargin = 0.12;   // ...by this much over the chord shown...
    constexpr double decisiveMargin = 0.015; // ...and by this much over every other name (E or E7?),
    constexpr double extensionMargin = 0.06; // ...or this much when it adds a tone to the chord shown, or drops one,
    constexpr int steadyFrames = 20;        // ...or, after winning this many frames in a row (about 210 ms),
    constexpr double steadyMargin = 0.06;   // ...by this much,
    constexpr double goneScore = 0.75;      // unless the chord shown explains the frames less than this
    // The chord shown named again on the steady bass, its notes the same: after steadyFrames, by this much.
    constexpr double renameMargin = 0.02;
    // About half a second after the last hop that rose like a new note, a challenger needs this margin instead.
    constexpr int freshHops = 48;
    constexpr double decayingMargin = 0.2;
    // Within this many hops (about 130 ms) of a new note, a challenger that wins by these margins over the
    // chord shown and over every other name needs only this many frames.
    constexpr int onsetHops = 12;
    constexpr double onsetSwitchMargin = 0.2, onsetDecisiveMargin = 0.05;
    constexpr int onsetConfirmingFrames = 3;
    // A chord changes only within this many frames (about 340 ms) of an attack that tells it from the one
    // shown: one of its tones the chord shown lacks, or a new bass note. Notes of the chord shown, picked or
    // struck again, change nothing.
    constexpr int newNoteFrames = 32;
    // A tone that tells is also a note the transcription hears, at least this share of the loudest: a
    // freshly struck string's upper partials can rise like a note of their own, but the note they belong
    // to explains them. The lowest note is exempt: a low string's fundamental is often too weak for the
    // transcription, and the bass is judged by its own harmonics. On lira_chord_follow this cut flips on
    // every seed and every soundfont tried, for a tenth of a point of right time or less on average.
    constexpr double tellingNoteShare = 0.25;
    // A chord that drops a tone of the chord shown (Cm7 to Cm) is told apart by that tone no longer heard as
    // a note, while the smaller chord wins this many frames in a row (about 340 ms).
    constexpr int droppedToneFrames = 32;
    // A chord that adds one tone to the best name, scoring within this much of it, is taken instead when
    // that tone was attacked lately at least this share of the strongest note attacked with it.
    constexpr double seventhCloseness = 0.03, seventhAttackShare = 0.5;
    // ...or, attacked or not, when it is heard as a note at least this share of the loudest.
    constexpr double seventhNoteShare = 0.2;
    // A seventh or suspended tone is named only when it is a note at least this share of the loudest.
    constexpr double unheardToneShare = 0.05;
    // The notes heard, for naming a chord on its bass: those at least this share of the loudest.
    constexpr double heardNoteShare = 0.1;
    // A chord struck as a block: at least this many of its pitch classes attacked within this many hops
    // (about 30 ms) of the onset, each heard as a note at least this share of the loudest.
    constexpr int blockTones = 3, blockHops = 3;
    constexpr double blockNoteShare = 0.4;
    // Its tones still sound while each (but the fifth) is a note at least this share of the loudest, or
    // this share of the peaks' chroma; a frame or two that miss one are forgiven.
    constexpr double soundingNoteShare = 0.1, soundingPeakShare = 0.05;
    constexpr int soundingGraceFrames = 2;

    /** The chord mode's types as templates: the root weighs most, then the tones that name the chord
        (third, suspended tone, diminished fifth, seventh), then the perfect fifth. Each tone also adds
        its first overtones where they fall (the fifth an octave up, the major third two octaves up),
        less and less, as a plucked or struck string sounds them: a major triad's third brings its own
        major seventh, its fifth a ninth, which must not read as a seventh or a suspended chord. */
    std::array<chords::ChordShape, harmony::chords.size()> buildShapes() noexcept
    {
        constexpr std::array<int, 7> overtoneIntervals { 0, 0, 7, 0, 4, 7, 10 };
        std::array<chords::ChordShape, harmony::chords.size()> shapes {};
        for (size_t type = 0; type < shapes.size(); ++type)
        {
            const auto& written = harmony::chords[type];
            std::array<double, keys::numPitchClasses> profile {};
            for (int t = 0; t < written.toneCount; ++t)
            {
                const int interval = written.tones[(size_t) t];
                const double weight = interval == 0 ? 1.0 : interval == 7 ? 0.8 : 0.9;
                double overtone = 1.0;
                for (int h : overtoneIntervals)
                {
                    profile[(size_t) ((interval + h) % keys::numPitchClasses)] += weight * overtone;
                    overtone *= overtoneDecay;
                }
            }
            auto& shape = shapes[type];
            double squares = 0.0;
            for (int pc = 0; pc < keys::numPitchClasses; ++pc)
                if (profile[(size_t) pc] > 0.0)
                {
                    shape.intervals[(size_t) shape.toneCount] = pc;
                    shape.weights[(size_t) shape.toneCount++] = profile[(size_t) pc];
                    squares += profile[(size_t) pc] * profile[(size_t) pc];
                }
            shape.weightLength = std::sqrt (squares);
            shape.bassRootBonus = bassRootBonus;
        }
        return shapes;
    }

    const auto shapes = buildShapes();

    /** The pitch classes of a chord as bits. */
    unsigned toneSet (int root, int type) noexcept
    {
        const auto& written = harmony::chords[(size_t) type];
        unsigned set = 0;
        for (int t = 0; t < written.toneCount; ++t)
            set |= 1u << ((root + written.tones[(size_t) t]) % keys::numPitchClasses);
        return set;
    }

    /** The major or minor triad a seventh or suspended chord adds one tone to: its own third's, or the major
        when it has none. A triad, or a chord without a perfect fifth, is its own. */
    int plainTriadOf (int type) noexcept
    {
        constexpr unsigned fifth = 1u << 7, minorThird = 1u << 3, majorThird = 1u << 4;
        const unsigned tones = toneSet (0, type);
        const unsigned third = (tones & minorThird) != 0 ? minorThird : majorThird;
        if ((tones & fifth) == 0 || (harmony::chords[(size_t) type].toneCount == 3 && (tones & third) != 0))
            return type;
        for (int t = 0; t < (int) harmony::chords.size(); ++t)
            if (toneSet (0, t) == (1u | third | fifth))
                return t;
        return type;
    }

    /** The pitch class of a set holding just one, or -1. */
    int onlyToneOf (unsigned set) noexcept
    {
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if (set == 1u << pc)
                return pc;
        return -1;
    }

    double loudestOf (const keys::Chroma& levels) noexcept
    {
        double loudest = 0.0;
        for (double v : levels)
            loudest = std::max (loudest, v);
        return loudest;
    }
} // namespace

void ChordChoice::reset() noexcept
{
    chord = {};
    pendingRoot = pendingType = -1;
    pendingFrames = 0;
    onsetTones = 0;
    shownStruckAsBlock = false;
    framesSinceShownSounded = 1 << 20;
}

unsigned ChordChoice::shownTones() const noexcept
{
    return chord.known() ? toneSet (chord.root, chord.type) : 0u;
}

void ChordChoice::decide (const FrameHearing& frame, const NoteOnsets& onsets) noexcept
{
    followStruckChord (frame, onsets);
    chords::ChordMatch best = frame.evidence.best (shapes);
    bool decisive = best.score - best.runnerUpScore >= decisiveMargin;
    preferPlayedSeventh (frame, onsets, best, decisive);
    nameOnTheBass (frame, best);
    dropUnheardTone (frame, best);
    if (best.root < 0 || best.score < minimumScore)
    {
        pendingFrames = 0;
        return;
    }
    if (best.root == chord.root && best.shape == chord.type)
    {
        pendingFrames = 0;
        return;
    }

    if (best.root == pendingRoot && best.shape == pendingType)
        ++pendingFrames;
    else
    {
        pendingRoot = best.root;
        pendingType = best.shape;
        pendingFrames = 1;
    }

    const double shownScore = chord.known() ? frame.evidence.score (shapes[(size_t) chord.type], chord.root) : 0.0;
    if (renamesOnTheBass (best, shownScore, frame, onsets))
    {
        chord.root = best.root;
        chord.type = best.shape;
        pendingFrames = 0;
        return;
    }
    // A chord changes when something is played: long after the last note, as the strings die away and
    // their weakest partials come up, a challenger needs a much clearer win.
    double margin = frame.hopsSinceNote <= freshHops ? switchMargin : decayingMargin;
    // A seventh added to the triad shown, or taken from the seventh chord shown, changes its template
    // little: when it wins, half the margin will do. A seventh named from the first frames of a struck
    // chord, where its overtones briefly rise like a note, is then taken back as soon as the triad is clear.
    if (chord.known() && best.root == chord.root)
    {
        const unsigned shown = toneSet (chord.root, chord.type), challenger = toneSet (best.root, best.shape);
        if ((shown & ~challenger) == 0 || (challenger & ~shown) == 0)
            margin = std::min (margin, extensionMargin);
    }
    // A challenger that keeps winning, frame after frame, is believed on a smaller margin: a third or a
    // seventh picked late often lifts the right name only a little above the guess before it.
    if (pendingFrames >= steadyFrames)
        margin = std::min (margin, steadyMargin);
    // Once the chord shown no longer fits what sounds, the best name replaces it even when a close second
    // (a seventh against its own triad) keeps it from winning clearly: holding a chord that is gone is the
    // worse mistake. On lira_chord_follow it gains about three points on four-note chords, on all seeds.
    const bool shownGone = shownScore < goneScore;
    // Just after an onset a struck or strummed chord soon fills the window, louder than the one it
    // replaces: a win that clear needs fewer frames to be believed. A piano's onsets often do not raise
    // the hop energy enough; the attack of a note the chord shown lacks tells them.
    const bool afterOnset = frame.hopsSinceNote <= onsetHops || onsets.framesSinceNewNote() <= onsetHops;
    const bool clearAfterOnset = afterOnset && best.score - best.runnerUpScore >= onsetDecisiveMargin
                                 && best.score - shownScore >= onsetSwitchMargin;
    const int framesNeeded = clearAfterOnset ? onsetConfirmingFrames : confirmingFrames;
    // A name whose root is no note of the transcription comes from peaks alone, often a lone note's
    // overtones (its third and fifth): it is not taken. On lira_chord_follow this cut flips on every seed
    // and lost no right time; asking the same of the third lost arpeggios two points.
    const bool rootHeard = frame.noteLevels[(size_t) best.root] > 0.0;
    // The attack that tells a new chord can go unseen: an instrument whose notes swell in slowly, or a new
    // note on a harmonic of one still ringing. A chord shown that no longer fits, against a challenger that
    // keeps winning, changes without it. On lira_chord_follow --soundfont this gained on every instrument,
    // most on a sustaining electric guitar's arpeggios, whose chords were otherwise often never followed.
    // Nor is it then a passing note when the lowest note has moved too (C to Am swelling in on an organ keeps
    // C and E sounding, as a melody note over a held C does, but brings A below them).
    const bool unseenAttack = shownGone && pendingFrames >= steadyFrames;
    const bool unseenNewBass = unseenAttack && frame.lowestPitchClass != onsets.bass();
    if (pendingFrames >= framesNeeded && best.score - shownScore >= margin && rootHeard
        && (toldApart (best.root, best.shape, frame, onsets) || unseenAttack)
        && (! passingNote (onsets) || unseenNewBass)
        && (shownGone || decisive))
    {
        chord.root = best.root;
        chord.type = best.shape;
        pendingFrames = 0;
        shownStruckAsBlock = (int) std::bitset<keys::numPitchClasses> (onsetTones).count() >= blockTones;
    }
}

void ChordChoice::followStruckChord (const FrameHearing& frame, const NoteOnsets& onsets) noexcept
{
    const double loudest = loudestOf (frame.noteLevels);

    // What the latest onset struck together, as notes: a block chord or strum, or one note.
    if (frame.hopsSinceNote == 0)
        onsetTones = 0;
    if (frame.hopsSinceNote <= blockHops)
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if (onsets.framesSinceAttacked (pc) == 0 && frame.noteLevels[(size_t) pc] >= blockNoteShare * loudest)
                onsetTones |= 1u << pc;

    // Whether the chord shown still sounds: its root, third and any seventh (the fifth is often weak).
    bool sounds = chord.known() && loudest > 0.0;
    if (sounds)
    {
        const unsigned tones = toneSet (chord.root, chord.type);
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            if ((tones & (1u << pc)) != 0 && pc != (chord.root + 7) % keys::numPitchClasses
                && frame.noteLevels[(size_t) pc] < soundingNoteShare * loudest
                && frame.peakTreble[(size_t) pc] < soundingPeakShare)
                sounds = false;
    }
    framesSinceShownSounded = sounds ? 0 : std::min (framesSinceShownSounded + 1, 1 << 20);
}

bool ChordChoice::renamesOnTheBass (const chords::ChordMatch& best, double shownScore, const FrameHearing& frame,
                                    const NoteOnsets& onsets) const noexcept
{
    // A Sus4 and the Sus2 on its fourth are the same notes, and only the bass tells which is meant. A change
    // from one to the other (Asus4 to Dsus2) brings no tone the chord shown lacks, and a low partial that
    // lives a few frames at a strum's onset (some sampled guitars sound one two octaves under the fourth)
    // can pass for the bass while the chord is first named. When the lowest note, held as the bass, keeps
    // naming the same notes on its own root, they are renamed. On lira_chord_follow this, with the bass
    // judged by its note rather than its pitch class, gained right time on every instrument and left the
    // flips about as they were; renaming sooner added flips.
    return chord.known() && best.root >= 0 && toneSet (best.root, best.shape) == toneSet (chord.root, chord.type)
           && best.root != chord.root && best.root == frame.lowestPitchClass && best.root == onsets.bass()
           && pendingFrames >= steadyFrames && best.score - shownScore >= renameMargin;
}

bool ChordChoice::passingNote (const NoteOnsets& onsets) const noexcept
{
    // A melody note over a chord struck as a block and still sounding is a passing note, however loud and
    // fresh: one note alone, with no new bass, does not change a chord whose tones all ring on. A new chord
    // comes with several notes at once, a new bass, or the old one let go. A picked arpeggio's chords seldom
    // count as struck blocks, so they still change note by note.
    if (! shownStruckAsBlock || onsets.framesSinceBassChange() <= newNoteFrames
        || framesSinceShownSounded > soundingGraceFrames)
        return false;
    int attacked = 0;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        attacked += onsets.framesSinceAttacked (pc) <= onsetHops ? 1 : 0;
    return attacked <= 1;
}

void ChordChoice::preferPlayedSeventh (const FrameHearing& frame, const NoteOnsets& onsets, chords::ChordMatch& best,
                                       bool& decisive) const noexcept
{
    // A seventh scores close to its triad, which its other tones' overtones partly explain; the seventh's
    // own attack, loud beside the notes struck with it, tells them apart. So does the seventh heard as a
    // note of its own, clearly above what the overtones of the triad leave: a piano's major seventh struck
    // softly under the root's octave rises too little to count as an attack, yet it is plainly played.
    if (best.root < 0)
        return;
    const unsigned named = toneSet (best.root, best.shape);
    const double loudest = loudestOf (frame.noteLevels);
    double seventhScore = 0.0;
    int seventhType = -1;
    int seventhRoot = -1;
    for (int type = 0; type < (int) shapes.size(); ++type)
        for (int root = 0; root < keys::numPitchClasses; ++root)
        {
            const unsigned tones = toneSet (root, type);
            const int added = onlyToneOf (tones & ~named);
            if ((named & ~tones) != 0 || added < 0)
                continue;
            const bool struck = onsets.framesSinceAttacked (added) <= newNoteFrames
                                && onsets.attackShare (added) >= seventhAttackShare;
            if (! struck && frame.noteLevels[(size_t) added] < seventhNoteShare * loudest)
                continue;
            const double score = frame.evidence.score (shapes[(size_t) type], root);
            if (score >= best.score - seventhCloseness && score > seventhScore)
            {
                seventhScore = score;
                seventhType = type;
                seventhRoot = root;
            }
        }
    if (seventhType >= 0)
    {
        best = { seventhRoot, seventhType, seventhScore, best.score };
        decisive = true;
    }
}

void ChordChoice::nameOnTheBass (const FrameHearing& frame, chords::ChordMatch& best) const noexcept
{
    // A chord picked note by note suits names on other roots before all of it sounds: a bass with its
    // seventh picked above reads as a Sus2 on the seventh. A name on the bass note that holds every note
    // heard is the likelier one. An inversion (C/E, Am7/C) has no such name, so it keeps its own; a Sus4
    // and the Sus2 with the same notes are both right, and the bass tells which is meant. On
    // lira_chord_follow this cut flips on every seed and left the right time as it was.
    const int bass = frame.lowestPitchClass;
    if (best.root < 0 || bass < 0 || bass == best.root)
        return;
    const double loudest = loudestOf (frame.noteLevels);
    unsigned heard = 0;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if (loudest > 0.0 && frame.noteLevels[(size_t) pc] >= heardNoteShare * loudest)
            heard |= 1u << pc;
    if ((heard & (1u << bass)) == 0)
        return;
    chords::ChordMatch onBass { -1, -1, 0.0, best.runnerUpScore };
    for (int type = 0; type < (int) shapes.size(); ++type)
    {
        if ((heard & ~toneSet (bass, type)) != 0)
            continue;
        const double score = frame.evidence.score (shapes[(size_t) type], bass);
        if (onBass.root < 0 || score > onBass.score)
            onBass = { bass, type, score, best.runnerUpScore };
    }
    if (onBass.root >= 0)
        best = onBass;
}

void ChordChoice::dropUnheardTone (const FrameHearing& frame, chords::ChordMatch& best) const noexcept
{
    // A seventh or a suspended tone that no note of the transcription holds comes from the peaks alone,
    // most often a lone string's overtones (the 7th harmonic of a bass note picked before the rest of the
    // chord reads as its seventh, the 9th as its second): the chord is named as its plain triad, the likelier
    // guess until that tone is played. On lira_chord_follow this gained triads and cut flips on every seed.
    if (best.root < 0)
        return;
    const int plain = plainTriadOf (best.shape);
    const int added = onlyToneOf (toneSet (best.root, best.shape) & ~toneSet (best.root, plain));
    if (added < 0)
        return;
    if (frame.noteLevels[(size_t) added] < unheardToneShare * loudestOf (frame.noteLevels))
        best = { best.root, plain, frame.evidence.score (shapes[(size_t) plain], best.root), best.runnerUpScore };
}

bool ChordChoice::droppedToneHeard (unsigned dropped, const FrameHearing& frame) noexcept
{
    const double loudest = loudestOf (frame.noteLevels);
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if ((dropped & (1u << pc)) != 0 && frame.noteLevels[(size_t) pc] >= soundingNoteShare * loudest)
            return true;
    return dropped == 0;
}

bool ChordChoice::toldApart (int root, int type, const FrameHearing& frame, const NoteOnsets& onsets) const noexcept
{
    // A strum up across the top strings, a re-struck chord or a lone picked string often briefly suits
    // another name made of the chord's own tones (the top of A7 is C#dim): only an attack of a tone the
    // chord shown lacks, or a new bass note under the challenger, tells that the chord changed. A new bass
    // that is a tone of the chord shown must be the challenger's root (Am7 to C over C), or a strum's
    // lowest string would do. A challenger on the same root that only drops a tone has no tone to attack:
    // the dropped tone, no longer heard as a note while the challenger keeps winning, tells it. A seventh
    // named while the chord before still rang in the window (the A# of D# under a picked C, read as Cm7),
    // or on a string's overtones, is then dropped once the rest of the chord is picked; on
    // lira_chord_follow this gained triads on every instrument (0.25 points built in, 0.4 to 0.8 on the
    // soundfonts) for a few more flips. A dropped root is left alone: an up strum over ringing low strings
    // leaves the top of Bm7, a D, for as long as the strings ring. And a bass the chord shown lacks, still
    // the lowest note and the challenger's root, tells the change however long ago it was picked: a picked
    // G#m after B often reads clearly only once its third and fifth ring, after the bass's attack is old.
    // On lira_chord_follow this gained triads on every instrument, most on the soundfonts (0.2 to 0.4).
    if (! chord.known())
        return true;
    const unsigned shown = toneSet (chord.root, chord.type);
    const int heldBass = onsets.bass();
    if (onsets.framesSinceBassChange() <= newNoteFrames && (heldBass == root || (shown & (1u << heldBass)) == 0))
        return true;
    if (heldBass == root && (shown & (1u << heldBass)) == 0 && frame.lowestPitchClass == heldBass)
        return true;
    const unsigned telling = toneSet (root, type) & ~shown;
    if (telling == 0 && root == chord.root && pendingFrames >= droppedToneFrames
        && ! droppedToneHeard (shown & ~toneSet (root, type), frame))
        return true;
    const double loudest = loudestOf (frame.noteLevels);
    const int bass = frame.lowestPitchClass;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if ((telling & (1u << pc)) != 0 && onsets.framesSinceAttacked (pc) <= newNoteFrames
            && (pc == bass || frame.noteLevels[(size_t) pc] >= tellingNoteShare * loudest))
            return true;
    return false;
}
} // namespace lira
