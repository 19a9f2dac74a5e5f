#pragma once

#include "engine/FftPeaks.h"

#include <array>

namespace lira
{
/** A note heard in a frame: its fundamental and how much of the spectrum it explains. */
struct HeardNote
{
    double freq = 0.0;
    double salience = 0.0;
};

/** An approximate transcription of one frame's tonal peaks into notes, for the chord follower.

    Each peak low enough to be a chord tone is a candidate fundamental, scored by the weighted sum of the
    peak amplitudes (linear, not yet explained) at its harmonics; the best candidate becomes a note and
    takes from each of its harmonics what a smooth harmonic envelope predicts there, so a bass note
    explains its own overtones while a played note that falls on one of them keeps the energy that the
    envelope cannot account for (iterative estimation with spectral smoothing, after Klapuri 2003). A high
    peak with no octave of its own that sits on a lower candidate's octave or twelfth gives way to that
    candidate when it scores nearly as well, as a picked string's strong twelfth would otherwise; and a
    note whose fundamental is far weaker than its octave or twelfth takes those partials whole.
    The notes are picked in steps, a few per call, so no audio block carries a whole transcription.
    Fixed storage only: nothing allocates. */
class NoteSaliences
{
public:
    static constexpr int maxNotes = 10;

    /** Takes the frame's peaks, each with its linear amplitude read from the log-magnitude spectrum
        X = log (1 + |S|) (bins binHz apart), and forgets the notes picked so far. Only peaks near a
        semitone (tuned tuningCents from A = 440 Hz) may be fundamentals. */
    void start (const SpectralPeakList& peaks, const float* X, double binHz, double tuningCents) noexcept;

    /** Picks up to `notesToPick` more notes; false once the transcription is complete. */
    bool pick (int notesToPick) noexcept;

    int count = 0;
    std::array<HeardNote, maxNotes> notes;

private:
    double candidateScore (int candidate) const noexcept;
    int harmonicPeak (double target, int from) const noexcept;
    void preferLowerNote (int& best, double& bestScore) const noexcept;

    int numPeaks = 0;
    std::array<double, SpectralPeakList::capacity> freqs {}, residual {};
    std::array<bool, SpectralPeakList::capacity> onGrid {};
    double firstSalience = 0.0;
    bool done = true;
};
} // namespace lira
