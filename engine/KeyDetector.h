#pragma once

#include "engine/Biquad.h"
#include "engine/FftPeaks.h"
#include "engine/KeyProfiles.h"
#include "engine/SlicedFft.h"
#include "model/KeyResult.h"

#include <cstdint>
#include <vector>

namespace lira
{
/** Listens to the singer and proposes a key; results go out through a SharedKeyResult.

    The mono signal is decimated to about 12 kHz. Every 256 decimated samples a YIN estimate of the
    voice adds its pitch class to a pitch chroma; every 1024 an 8192-point spectrum adds the pitch classes
    of its tonal peaks to a treble and a bass chroma, follows the tuning and recognises the triad sounding.
    After each spectral frame the 24 keys are scored and the best one is published with a confidence
    that grows with the time listened, the score and how long the best key has held.

    A spectral frame is too much work for one short audio block, so it is done in steps, one for every
    samplesPerFrameStep decimated samples a block brings (the block that completes the frame counts in
    full): the window and the transform in eight steps, the log spectrum in two, the peaks in three,
    then accompaniment, chromas, chord and keys. Fourteen steps of 9 samples fit in a block of 512
    samples at 48 kHz, so such a block still finishes the frame it completes, and a block of 64 runs
    one step. The frame is always finished before the next pitch frame, which reads the tuning it sets,
    so the results are those of a frame done at once, only published up to 14 short blocks later. */
class KeyDetector
{
public:
    explicit KeyDetector (SharedKeyResult& output);
    ~KeyDetector();

    /** Sizes everything for this rate and resets; after construction, the only place that allocates. */
    void prepare (double sampleRate);
    void reset() noexcept;
    /** Resets and stamps every result from now on with the detection start it belongs to. */
    void restart (int generation) noexcept;
    void push (const float* samples, int numSamples) noexcept;
    void pushSample (float x) noexcept { push (&x, 1); }

    /** Decimated samples per step of a spectral frame's work; 0 does each frame at once, the moment
        its last sample arrives. Changing it resets. */
    void setSamplesPerFrameStep (int samples) noexcept;
    static constexpr int defaultSamplesPerFrameStep = 9;

    const KeyResult& getResult() const noexcept { return result; }

    // Read-only views of the state behind the result, for tests and tools.
    double getDecimatedRate() const noexcept { return decRate; }
    int getDecimation() const noexcept { return decimation; }
    double getTuningCents() const noexcept { return tuningCents; }
    int getAnchorChord() const noexcept { return anchorChord; }
    /** Spectral frames finished since the reset: each one has published its result. */
    int64_t getFramesFinished() const noexcept { return framesFinished; }

    /** A lone voice: mostly pitched, with little energy below 90 Hz and few tonal peaks that are not
        harmonics of the notes it sings, judged once enough pitch frames are in. The energies are
        those up to the newest spectral frame. */
    bool isSoloVoice() const noexcept;

    /** More than one voice: tonal peaks that are no harmonic of the sung pitch from the first seconds
        on, or, once there has been enough sound to judge, anything that is not a lone voice. */
    bool isAccompanied() const noexcept;

    /** The share of tonal peaks that were no harmonic of the pitches found (decaying like the chromas). */
    double accompanimentShare() const noexcept { return tonalTotal > 1e-9 ? foreignPeaks / tonalTotal : 0.0; }

    static constexpr int spectrumOrder = 13;
    static constexpr int spectrumSize = 1 << spectrumOrder;
    static constexpr int spectrumHop = 1024;
    static constexpr int pitchFrameSize = 512;
    static constexpr int pitchHop = 256;

private:
    using Chroma = keys::Chroma;

    void pushDecimated (double z) noexcept;
    void analysePitchFrame() noexcept;

    // A spectral frame, step by step.
    void beginSpectralFrame() noexcept;
    void runFrameStep() noexcept;
    void finishSpectralFrame() noexcept;
    void windowFrame() noexcept;
    void transformParts (int first, int end) noexcept;
    void takeLogMagnitudes (int fromBin, int toBin) noexcept;
    void findPeaksAmong (int fromBin, int toBin) noexcept;
    void addFrameToChromas() noexcept;

    void addPeaksToChroma (Chroma& treble, Chroma& bass) noexcept;
    void weighAccompaniment() noexcept;

    void recogniseChord (const Chroma& treble, const Chroma& bass, double frameWeight) noexcept;
    void decide() noexcept;
    void publish() noexcept { output.tryPublish (result); }

    SharedKeyResult& output;
    KeyResult result;
    bool prepared = false;

    double sampleRate = 48000.0;
    int decimation = 4;
    double decRate = 12000.0;
    double frameSeconds = spectrumHop / 12000.0;
    double pitchDecay = 1.0, spectralDecay = 1.0;
    int minLag = 8, maxLag = 171;
    int spectrumLo = 0, spectrumHi = 0;
    double binHz = 12000.0 / spectrumSize;

    Biquad antiAlias1, antiAlias2, dcBlock, subLow1, subLow2;
    int decimationCounter = 0;

    // The ring holds two frames' length, so a frame stays intact while its steps run.
    static constexpr int spectrumRingSize = 2 * spectrumSize;
    std::vector<float> spectrumRing, hann, logMagnitudes, pitchRing;
    std::array<float, 256> yinNormalised {};
    SlicedFft fft { spectrumOrder };
    std::vector<SlicedFft::Complex> frameInput, frameSpectrum;
    SpectralPeakList peaks;
    int spectrumWrite = 0;
    int pitchIndex = 0, pitchHopCounter = 0, spectrumHopCounter = 0;

    // The spectral frame under way: its next step (-1 when none), the decimated samples pooled
    // towards the next step, where the frame starts in the ring and its level.
    static constexpr int lastFrameStep = 13;
    int samplesPerFrameStep = defaultSamplesPerFrameStep;
    int logSplitBin = 0, lowPeaksTop = 0, middlePeaksTop = 0; // the last bins of a step's share
    int frameStep = -1, frameCredit = 0, frameStart = 0;
    double frameRms = 0.0;
    bool frameHasSignal = false;
    int64_t framesFinished = 0;

    // Energies of everything heard, and as they were at the newest spectral frame's last sample.
    double subEnergy = 0.0, totalEnergy = 0.0, frameSubEnergy = 0.0, frameTotalEnergy = 0.0;

    // Accompaniment heard: the share of tonal peaks that are no harmonic of any pitch found while the
    // spectrum's window was filling. A lone voice's peaks all are; a band's chords mostly are not.
    static constexpr int recentPitchCount = spectrumSize / pitchHop;
    std::array<double, recentPitchCount> recentPitchHz {};
    int recentPitchSlot = 0;
    double foreignPeaks = 0.0, tonalTotal = 0.0;
    int64_t analysedFrames = 0, voicedFrames = 0;
    double tuningCents = 0.0;
    double secondsListened = 0.0;

    Chroma trebleChroma {}, bassChroma {}, pitchChroma {};
    std::array<double, keys::numKeys> chordHistogram {}, openingChords {};
    int anchorChord = -1;
    int lastBestKey = -1;
    double stableSeconds = 0.0;

    keys::KeyTemplates keyTemplates {};
};
} // namespace lira
