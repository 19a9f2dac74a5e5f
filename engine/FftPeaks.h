#pragma once

#include <array>

namespace lira
{
/** A tonal peak of a log-magnitude spectrum: refined frequency and how far it stands above its surroundings. */
struct SpectralPeak
{
    double freq = 0.0;
    double salience = 0.0;
};

/** Peaks of one spectral frame, lowest frequency first, in fixed storage so the audio thread never allocates. */
struct SpectralPeakList
{
    static constexpr int capacity = 160;
    std::array<SpectralPeak, capacity> peaks;
    int count = 0;

    /** Collects the peaks of X[lo..hi] (log magnitudes, bins binHz apart) that stand clearly above the local
        mean of their neighbourhood and lie between minHz and maxHz. Stops when the list is full. */
    void find (const float* X, int lo, int hi, double binHz, double minHz, double maxHz) noexcept;

    /** find() in parts: after clear(), the peaks centred on bins from..to (within lo + 2..hi - 2), added to
        those found so far; the same list as find() when the parts cover the bins in order. */
    void clear() noexcept { count = 0; }
    void findAmong (const float* X, int lo, int hi, int from, int to, double binHz, double minHz, double maxHz) noexcept;

    /** Weakens peaks that sit on a harmonic (2 to highestHarmonic) of a stronger lower peak, so that one sung
        or played note does not also vote for its fifth and third through its overtones: those an octave or
        octaves up less, as they add to the note's own pitch class. */
    void suppressHarmonics (int highestHarmonic = 6) noexcept;
};
} // namespace lira
