#pragma once

#include "engine/ChordTemplates.h"
#include "engine/NoteOnsets.h"
#include "model/FollowedChord.h"

namespace lira
{
/** What one analysed frame of the chord source heard, for choosing the chord shown. */
struct FrameHearing
{
    const chords::ChordEvidence& evidence; // the treble and bass chromas, with the recent frames'
    const keys::Chroma& noteLevels;        // the transcribed notes' saliences by pitch class
    const keys::Chroma& peakTreble;        // the peaks' own treble chroma
    int lowestPitchClass = -1;             // the bass chroma's note, or -1
    int hopsSinceNote = 0;                 // since a hop rose like a new note
};

/** Chooses the chord shown from each frame's evidence, so that it follows the chords played yet holds
    through what only sounds like another chord for a moment.

    The evidence is matched against the eight chord types of chord mode on all twelve roots with the shared
    chord-template scorer; the templates carry their tones' first overtones, so a plucked triad's overtones
    do not read as a seventh or a suspended chord. A played seventh therefore scores barely above its
    triad: the seventh chord is named when its added tone was just attacked, loud beside the notes struck
    with it, or is heard as a clear note of its own.
    Nor is a seventh or suspended tone named that no transcribed note holds, and a name on the bass note
    that holds every note heard is taken over one on another root: the first notes of a picked chord (a
    bass string alone, whose high overtones suit a Sus4 or a Séptima; a bass and its seventh, which suit a
    Sus2 on the seventh) are named as the chord on that bass.

    A new chord replaces the one shown only when it wins five frames (about 50 ms) in a row by a margin
    over it and clearly over every other name (three frames when, just after a new note, it wins by far,
    as a fresh strum or struck chord does); half a second after the last new note, as the strings die
    away, it needs a much larger margin; a seventh added to the triad shown, or dropped from it, needs
    only half the margin, as does a challenger that has kept winning for about 200 ms. And it changes
    only shortly after an attack that tells the new name from the one shown: one of its tones the chord
    shown lacks, attacked and heard as a note, or a new bass note (low, attacked, the bass before gone).
    Notes of the chord shown, picked or strummed again (an up strum over the top strings), do not bring
    back the names their own tones suggest; nor do the upper partials that rise with them, which no note
    holds. Notes that swell in slowly bring no such attack: a chord shown that no longer fits what sounds
    gives way without one to a challenger that keeps winning for about 200 ms. Nor does one new note alone
    over a chord struck as a block whose tones still sound, with no new bass: that is a melody's passing
    note. Fixed storage only: nothing allocates. */
class ChordChoice
{
public:
    void reset() noexcept;

    /** Weighs one frame: the chord shown may change. */
    void decide (const FrameHearing& frame, const NoteOnsets& onsets) noexcept;

    /** A frame that says nothing of the chord (the strings muted or let go) breaks a challenger's run. */
    void skipFrame() noexcept { pendingFrames = 0; }

    /** The chord shown, `heard` left false; -1 for root and type before the first chord. */
    FollowedChord shown() const noexcept { return chord; }

    /** The pitch classes of the chord shown as bits, or 0 when none is shown yet. */
    unsigned shownTones() const noexcept;

private:
    void followStruckChord (const FrameHearing& frame, const NoteOnsets& onsets) noexcept;
    bool passingNote (const NoteOnsets& onsets) const noexcept;
    bool renamesOnTheBass (const chords::ChordMatch& best, double shownScore, const FrameHearing& frame,
                           const NoteOnsets& onsets) const noexcept;
    bool toldApart (int root, int type, const FrameHearing& frame, const NoteOnsets& onsets) const noexcept;
    static bool droppedToneHeard (unsigned dropped, const FrameHearing& frame) noexcept;
    void preferPlayedSeventh (const FrameHearing& frame, const NoteOnsets& onsets, chords::ChordMatch& best,
                              bool& decisive) const noexcept;
    void nameOnTheBass (const FrameHearing& frame, chords::ChordMatch& best) const noexcept;
    void dropUnheardTone (const FrameHearing& frame, chords::ChordMatch& best) const noexcept;

    FollowedChord chord;

    // A challenger to the chord shown, and in how many frames in a row it has won.
    int pendingRoot = -1, pendingType = -1, pendingFrames = 0;

    // The pitch classes the latest onset struck together, whether the chord shown came from such a block,
    // and how long since its tones last all sounded: what tells a passing note from a new chord.
    unsigned onsetTones = 0;
    bool shownStruckAsBlock = false;
    int framesSinceShownSounded = 1 << 20;
};
} // namespace lira
