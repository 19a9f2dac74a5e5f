#pragma once

#include "engine/Biquad.h"
#include "engine/ChordTemplates.h"
#include "engine/FftPeaks.h"
#include "engine/SlicedFft.h"
#include "model/FollowedChord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lira
{
/** Follows the chords a guitar or keyboard plays on the chord source, causally and without
    allocating once prepared.

    The source is decimated to about 6 kHz, which keeps everything up to 2 kHz where a chord's notes and
    their low overtones lie. Every hop of 128 decimated samples (about 21 ms) a 1024-sample window
    (about 170 ms), zero-padded to a 2048-point transform, gives the tonal peaks, which the key detector's
    peaks-to-chroma mapping turns into a treble and a bass chroma. The window is the compromise the
    follow time sets: the new chord must fill most of it within about 100 ms of its onset, yet its bins
    must still part the semitones of a guitar's middle strings (a few hundred Hz up); the zero padding
    only places the peaks more finely. The lowest notes, closer than that, are told apart by their
    overtones, and the bass chroma then mostly decides which inversion-alike name is meant.

    The chromas are matched against the eight chord types of chord mode on all twelve roots with the
    shared chord-template scorer. A new chord replaces the one shown only when it wins several frames in
    a row by a margin over it, so a passing note or a muted strum does not flip a held chord; quiet or
    toneless frames change nothing, so the chord is held through rests.

    A frame's work is done in steps, one every samplesPerStep decimated samples, so no short audio block
    carries a whole frame; the steps run at fixed points of the decimated stream, so the results do not
    depend on how the samples are split into blocks. */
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

    // Read-only views for tests and tools.
    double getDecimatedRate() const noexcept { return decRate; }
    int64_t getFramesAnalysed() const noexcept { return framesAnalysed; }
    double getTuningCents() const noexcept { return tuningCents; }
    const chords::ChordMatch& getLastMatch() const noexcept { return lastMatch; }
    const keys::Chroma& getLastChroma() const noexcept { return lastChroma; }

    static constexpr int windowSize = 1024;
    static constexpr int ringSize = 1024; // a power of two that holds the window
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int hop = 128;
    static constexpr int samplesPerStep = 8;

private:
    void pushDecimated (double z) noexcept;
    void updateHeard (double z) noexcept;
    void runStep() noexcept;
    bool windowFrame() noexcept;
    void takeLogMagnitudes() noexcept;
    void recogniseFrame() noexcept;
    double oneNoteShare() const noexcept;
    void decide (const chords::ChordEvidence& evidence) noexcept;

    FollowedChord chord;
    bool prepared = false;

    int decimation = 8;
    double decRate = 6000.0;
    std::array<Biquad, 3> antiAlias;
    Biquad dcBlock;
    int decimationCounter = 0;

    std::vector<float> ring, hann, logMagnitudes;
    int ringWrite = 0, hopCounter = 0;
    SlicedFft fft { fftOrder };
    std::vector<SlicedFft::Complex> frameInput, frameSpectrum;
    SpectralPeakList peaks;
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

    // A challenger to the chord shown, and in how many frames in a row it has won.
    // The chromas of the recent frames, and the energy of the last two hops, for telling attacks.
    keys::Chroma recentTreble {}, recentBass {};
    double hopSum = 0.0, hopEnergy = 0.0, previousHopEnergy = 0.0;

    chords::ChordMatch lastMatch;
    keys::Chroma lastChroma {};
    int pendingRoot = -1, pendingType = -1, pendingFrames = 0;
};
} // namespace lira
