#pragma once

#include "engine/KeyProfiles.h"

#include <array>
#include <cstddef>

namespace lira
{
/** Which notes a chord source just played, frame by frame: what tells a new chord from the one shown
    ringing on or struck again.

    Attacks are the spectral peaks that rose over the last two hops, less those on a harmonic of a lower
    one, so a picked string's twelfth does not read as a new note of its own. For each pitch class it
    keeps how long since it was attacked and how strong that attack was beside the strongest note
    attacked with it; how long since a note the chord shown lacks was attacked; and the bass: the lowest
    note heard, taken when it was just attacked and the bass note before no longer rings.
    Fixed storage only: nothing allocates. */
class NoteOnsets
{
public:
    /** Each low note's support against the best-supported low peak's, by MIDI note number. */
    using LowNoteSupport = std::array<double, 128>;

    /** Where a frequency, tuned tuningCents from A = 440 Hz, falls in a LowNoteSupport. */
    static size_t lowNoteIndex (double hz, double tuningCents) noexcept;

    /** The spectra to come: bins lowBin..highBin, binHz apart, whose notes lie within lowestHz..highestHz. */
    void prepare (int lowBin, int highBin, double binHz, double lowestHz, double highestHz) noexcept;
    void reset() noexcept;

    /** Finds what rose over the last two hops: `magnitudes` now and `earlier` two hops back, the notes
        tuned tuningCents from A = 440 Hz. */
    void findRises (const float* magnitudes, const float* earlier, double tuningCents) noexcept;

    /** Ages every attack by one frame and takes those found since. `shownTones` holds the pitch classes
        of the chord shown as bits, or is 0 when none is; the lowest note heard is `lowestPitchClass` (or
        -1) at lowestNoteHz, and lowNoteSupport tells whether the bass note before still rings: the same
        note, not its pitch class, as the chord after often holds the old bass an octave up. */
    void update (unsigned shownTones, int lowestPitchClass, double lowestNoteHz,
                 const LowNoteSupport& lowNoteSupport) noexcept;

    int framesSinceAttacked (int pitchClass) const noexcept { return attackAges[(size_t) pitchClass]; }
    /** The pitch class's last attack against the strongest note attacked with it. */
    double attackShare (int pitchClass) const noexcept { return attackShares[(size_t) pitchClass]; }
    /** Frames since a note the chord shown lacks was attacked (every attack counts while none is shown). */
    int framesSinceNewNote() const noexcept { return newNoteAge; }
    /** The bass note's pitch class, or -1, and frames since it changed to a freshly attacked note. */
    int bass() const noexcept { return heldBass; }
    int framesSinceBassChange() const noexcept { return bassAge; }

private:
    int lowBin = 0, highBin = 0;
    double binHz = 1.0, lowestHz = 0.0, highestHz = 0.0;

    // The notes that rose over the last two hops, by pitch class, overtones left out.
    keys::Chroma risingLevels {};
    double risingStrongest = 0.0;

    std::array<int, keys::numPitchClasses> attackAges {};
    keys::Chroma attackShares {};
    int newNoteAge = 0;
    int heldBass = -1, bassAge = 1 << 20;
    double heldBassHz = 0.0;
    int heldBassNote = -1; // MIDI
    double tuning = 0.0;   // cents from A = 440 Hz, as the last rises were found
};
} // namespace lira
