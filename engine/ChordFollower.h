#pragma once

#include "engine/Biquad.h"
#include "engine/ChordTemplates.h"
#include "engine/FftPeaks.h"
#include "engine/NoteSaliences.h"
#include "engine/SlicedFft.h"
#include "model/FollowedChord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lira
{
/** Follows the chords a guitar or keyboard plays on the chord source, causally and without
    allocating once prepared.

    The source is decimated to about 6 kHz, which keeps everything up to 1.2 kHz where a chord's notes and
    their low overtones lie. Every hop of 64 decimated samples (about 11 ms) a 1024-sample window
    (about 170 ms), zero-padded to a 2048-point transform, gives the tonal peaks. The window is the compromise the
    follow time sets: the new chord must outweigh the old in it soon after its onset, yet its bins must
    still part the semitones of a guitar's middle strings (a few hundred Hz up); shorter windows measured
    far worse, longer ones follow later. So the window is asymmetric, a long rise and a short fall (32 ms):
    the newest samples weigh most, and a new chord wins about 20 ms sooner than with a Hann window of the
    same length, which also gained right time on every seed of lira_chord_follow. The zero padding only
    places the peaks more finely. A partial that fell over the last two hops counts less, so the chord
    before, once let go, gives way sooner than the window alone would let it.

    Two treble chromas are taken from the peaks and averaged. One is an approximate transcription
    (NoteSaliences): each note takes from the peaks what its harmonic series explains, so a bass note's
    overtones do not read as chord tones while a played note on one of its harmonics keeps the rest. The
    other maps the peaks themselves to pitch classes, overtones up to the 16th of a lower peak weakened;
    it keeps the notes whose fundamentals the transcription gave away. The bass chroma hears only the
    lowest peak well supported by its own harmonics, as a low string's fundamental is often weaker than
    its overtones.

    The chromas, averaged with the recent frames' (which a loud attack makes count less), are matched
    against the eight chord types of chord mode on all twelve roots with the shared chord-template
    scorer; the templates carry their tones' first overtones, so a plucked triad's overtones do not read
    as a seventh or a suspended chord. A played seventh therefore scores barely above its triad: the
    seventh chord is named when its added tone was just attacked, loud beside the notes struck with it, or
    is heard as a clear note of its own.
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
    Attacks are the spectral peaks that rose over the last two hops, less those on a harmonic of a lower
    one, so a picked string's twelfth does not read as a new note: notes of the chord shown, picked or
    strummed again (an up strum over the top strings), do not bring back the names their own tones
    suggest; nor do the upper partials that rise with them, which no note holds. Notes that swell in
    slowly bring no such attack: a chord shown that no longer fits what sounds gives way without one to a
    challenger that keeps winning for about 200 ms. Quiet or toneless frames, and frames whose newest
    samples fell far below the rest of the window (a muted strum, the hand leaving the strings), change
    nothing, so the chord is held through rests and muted strums. Nor does one new note alone over a
    chord struck as a block whose tones still sound, with no new bass: that is a melody's passing note.

    A frame's work is done in steps, one every samplesPerStep decimated samples, so no short audio block
    carries a whole frame, yet a frame is done about 4 ms after its window is taken: the name it brings is
    not held back (spreading it over the whole hop made every change about 8 ms later). The short hop
    serves the same end: a change is seen and confirmed sooner than with frames 21 ms apart. The steps run
    at fixed points of the decimated stream, so the results do not depend on how the samples are split
    into blocks. */
class ChordFollower
{
public:
    ChordFollower();
    ~ChordFollower();

    /** Sizes everything for this rate and resets; the only place that allocates. */
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Feeds mono samples of the chord source (a stereo source is mixed down by the caller). */
    void push (const float* samples, int numSamples) noexcept;

    /** The chord followed up to the last sample pushed. */
    FollowedChord current() const noexcept { return chord; }

    /** Spectral frames loud enough to be analysed since the reset, for tests and tools. */
    int64_t getFramesAnalysed() const noexcept { return framesAnalysed; }

    static constexpr int windowSize = 1024;
    static constexpr int windowFall = 192; // the window's short falling end, the newest samples
    static constexpr int ringSize = 1024; // a power of two that holds the window
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int hop = 64;
    static constexpr int samplesPerStep = 2;
    static constexpr int notesPerStep = 2;

private:
    void pushDecimated (double z) noexcept;
    void updateHeard (double z) noexcept;
    void runStep() noexcept;
    bool windowFrame() noexcept;
    void takeLogMagnitudes() noexcept;
    void startFrame() noexcept;
    void takePeakChromas() noexcept;
    void findRisingNotes() noexcept;
    void recogniseFrame() noexcept;
    void listenForNewNotes() noexcept;
    void decide (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels) noexcept;
    int lowestPitchClass() const noexcept;
    void nameOnTheBass (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels, chords::ChordMatch& best) const noexcept;
    void dropUnheardTone (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels, chords::ChordMatch& best) const noexcept;
    bool toldApart (int root, int type, const keys::Chroma& noteLevels) const noexcept;
    void followStruckChord (const keys::Chroma& noteLevels) noexcept;
    bool passingNote() const noexcept;
    void preferPlayedSeventh (const chords::ChordEvidence& evidence, const keys::Chroma& noteLevels, chords::ChordMatch& best, bool& decisive) const noexcept;

    FollowedChord chord;
    bool prepared = false;

    int decimation = 8;
    double decRate = 6000.0;
    std::array<Biquad, 3> antiAlias;
    Biquad dcBlock;
    int decimationCounter = 0;

    std::vector<float> ring, window, logMagnitudes, magnitudes, previousMagnitudes, earlierMagnitudes;
    int ringWrite = 0, hopCounter = 0;
    SlicedFft fft { fftOrder };
    std::vector<SlicedFft::Complex> frameInput, frameSpectrum;
    SpectralPeakList peaks;
    NoteSaliences notes;
    keys::Chroma peakTreble {}, peakBass {}; // the frame under way's peaks, for its last step
    keys::Chroma lowNoteSupport {}; // ...each low pitch class's support against the best-supported low peak's
    double lowestNoteHz = 0.0;      // ...and the bass chroma's note
    double binHz = 6000.0 / fftSize;
    int lowBin = 0, highBin = 0;

    // The frame under way: its next step (-1 when none) and the decimated samples towards that step.
    int frameStep = -1, stepCounter = 0;
    double frameRms = 0.0;
    int64_t framesAnalysed = 0;
    double tuningCents = 0.0;

    // Whether the source sounds: a mean-square envelope with hysteresis and a short hold.
    double envelope = 0.0, envelopeCoefficient = 0.0;
    int quietSamples = 0, quietHold = 0;

    // The chromas of the recent frames, and the energy of the last two hops, for telling attacks.
    keys::Chroma recentTreble {}, recentBass {};
    double hopSum = 0.0, hopEnergy = 0.0, previousHopEnergy = 0.0;
    int hopsSinceNote = 0, framesSinceAttack = 1 << 20;

    // The notes that rose over the last two hops (by pitch class, overtones left out), and how long since
    // a note the chord shown lacks was attacked.
    keys::Chroma risingLevels {};
    double risingStrongest = 0.0;
    int framesSinceNewNote = 0;
    // How long since each pitch class was attacked, and since the lowest note changed to a freshly
    // attacked one (which pitch class it is now).
    std::array<int, keys::numPitchClasses> framesSinceAttacked {};
    keys::Chroma attackShares {}; // each pitch class's last attack against the strongest note attacked with it
    int heldBass = -1, framesSinceBassChange = 1 << 20;
    double heldBassHz = 0.0;

    // A challenger to the chord shown, and in how many frames in a row it has won.
    int pendingRoot = -1, pendingType = -1, pendingFrames = 0;

    // The pitch classes the latest onset struck together, whether the chord shown came from such a block,
    // and how long since its tones last all sounded: what tells a passing note from a new chord.
    unsigned onsetTones = 0;
    bool shownStruckAsBlock = false;
    int framesSinceShownSounded = 1 << 20;
};
} // namespace lira
