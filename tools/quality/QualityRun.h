#pragma once

#include "Materials.h"
#include "Measures.h"
#include "RigPool.h"

#include <vector>

namespace lira::quality
{
/** One shifter's output for one material at one interval. */
struct MaterialResult
{
    double rms = 0.0; // over the notes' steady stretches
    PitchScore pitch;
    int lag = 0;      // output sample n carries input sample n - lag
};

/** 5-ms envelope depth of steady notes at 220 Hz shifted by LIRA (and the steady tone by
    SoundTouch), beside the same measure on an ideal note sung at the target pitch (a sine for the
    sine). */
struct ModulationResult
{
    double toneDb = 0.0, toneIdealDb = 0.0;
    double vowelDb = 0.0, vowelIdealDb = 0.0;
    double soundTouchToneDb = 0.0;
};

/** SoundTouch's unison output aligned two ways: by envelope (the lag used at every interval) and
    by waveform, which only a unison allows; they should agree. Pure tones are not checked: a sine
    matches itself a period later. */
struct AlignmentCheck
{
    bool checked = false;
    int envelopeLag = 0;
    int waveformLag = 0;
    double correlation = 0.0;
};

struct QualityResults
{
    std::vector<int> intervals; // ascending, the unison among them
    std::vector<Material> materials;
    std::vector<std::vector<MaterialResult>> voice;      // LIRA, [interval][material]
    std::vector<std::vector<PitchScore>> ideal;          // the estimator on the ideal take, [interval][material]
    std::vector<std::vector<MaterialResult>> soundTouch; // [interval][material]; empty when not run
    std::vector<AlignmentCheck> soundTouchAlignment;     // [material], at the unison
    std::vector<std::vector<int>> idealLag;              // envelope alignment of the ideal take, truly 0, [interval][material]
    std::vector<ModulationResult> modulation;            // [interval]
    std::vector<PitchScore> input;                       // the estimator on the unshifted input, per material
    int latency = 0;

    int unisonIndex() const;
    bool hasSoundTouch() const { return ! soundTouch.empty(); }
};

inline constexpr double modulationHz = 220.0;
inline constexpr double envelopeWindowSeconds = 0.005;

/** Runs LIRA with one harmony voice on every material at every interval, scores the ideal take at
    every interval with the same estimator and frames, and, if asked, runs SoundTouch on the same. */
QualityResults measureQuality (RigPool& rigs, std::vector<Material> materials, std::vector<int> intervals, bool withSoundTouch);
} // namespace lira::quality
