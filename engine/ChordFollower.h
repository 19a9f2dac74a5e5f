#pragma once

#include "engine/Biquad.h"
#include "engine/ChordChoice.h"
#include "engine/FftPeaks.h"
#include "engine/NoteOnsets.h"
#include "engine/NoteSaliences.h"
#include "engine/SlicedFft.h"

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

    The chromas, averaged with the recent frames' (which a loud attack makes count less), go to the
    ChordChoice, which names the chord and decides when the one shown gives way, with NoteOnsets telling
    what was just played: the notes attacked and the bass. Quiet or toneless frames, and frames whose
    newest samples fell far below the rest of the window (a muted strum, the hand leaving the strings),
    change nothing, so the chord is held through rests and muted strums.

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
    FollowedChord current() const noexcept
    {
        FollowedChord chord = choice.shown();
        chord.heard = heard;
        return chord;
    }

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
    void recogniseFrame() noexcept;
    int lowestPitchClass() const noexcept;

    ChordChoice choice;
    NoteOnsets onsets;
    bool heard = false; // whether the source sounds now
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
    NoteOnsets::LowNoteSupport lowNoteSupport {}; // ...each low note's support against the best-supported low peak's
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
};
} // namespace lira
