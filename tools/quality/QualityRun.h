#pragma once

#include "Materials.h"
#include "Measures.h"

#include <vector>

namespace lira::quality
{
struct MaterialResult
{
    double rms = 0.0; // over the notes' steady stretches
    PitchScore pitch;
};

/** 5-ms envelope depth of steady notes at 220 Hz shifted by LIRA, beside the same measure on an
    ideal note sung at the target pitch (a sine for the sine). */
struct ModulationResult
{
    double toneDb = 0.0, toneIdealDb = 0.0;
    double vowelDb = 0.0, vowelIdealDb = 0.0;
};

struct QualityResults
{
    std::vector<int> intervals; // ascending, the unison among them
    std::vector<Material> materials;
    std::vector<std::vector<MaterialResult>> voice; // [interval][material]
    std::vector<ModulationResult> modulation;       // [interval]
    std::vector<PitchScore> input;                  // the estimator on the unshifted input, per material
    int latency = 0;

    int unisonIndex() const;
};

inline constexpr double modulationHz = 220.0;
inline constexpr double envelopeWindowSeconds = 0.005;

/** Runs LIRA with one harmony voice on every material at every interval, on several threads. */
QualityResults measureQuality (std::vector<Material> materials, std::vector<int> intervals, int threads);
} // namespace lira::quality
