#pragma once

#include "engine/FftPeaks.h"
#include "engine/KeyProfiles.h"

namespace lira
{
/** Where a peak counts in the chromas: peaks below bassLimitHz also go to the bass chroma, peaks at or
    above brightLimitHz weigh 0.55 in the treble (their pitch is less sure and their notes sound less). */
struct ChromaBands
{
    double bassLimitHz = 220.0;
    double brightLimitHz = 1200.0;
};

/** How far the peaks lie from equal temperament: salience-weighted deviation in cents, and the salience. */
struct PeakDeviation
{
    double weightedCents = 0.0;
    double salience = 0.0;

    /** The step a slow tuning follower takes: a twentieth of the mean deviation, at most 2 cents. */
    double tuningStep() const noexcept;
};

/** Adds each peak's salience to its pitch class (tuned tuningCents from A = 440 Hz) in the treble chroma,
    and below the bass limit in the bass chroma; a peak between two semitones is shared between them,
    most to the nearer. */
PeakDeviation addPeaksToChroma (const SpectralPeakList& peaks, double tuningCents, const ChromaBands& bands,
                                keys::Chroma& treble, keys::Chroma& bass) noexcept;
} // namespace lira
