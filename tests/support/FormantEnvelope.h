#pragma once

#include <vector>

namespace lira::test
{
/** The spectral envelope of a steady harmonic sound, read at its harmonics from the second up:
    the fundamental is left out, since it says more about the source than about the formants. */
struct HarmonicEnvelope
{
    std::vector<double> octaves; // log2 of each harmonic's frequency, ascending
    std::vector<double> dB;      // its level
};

/** Each harmonic's level is the peak of a Hann-windowed spectrum of the middle of [from, to)
    within a third of f0 of h * f0, so a pitch a few cents off still finds its harmonics. */
HarmonicEnvelope harmonicEnvelope (const std::vector<float>& signal, int from, int to, double f0, double sampleRate,
                                   double highestHz = 7000.0);

/** How far, in semitones (up is positive), the moved envelope lies from the reference: the
    frequency scaling that lays the reference's log-spectrum best on the moved one's, by least
    squares after their mean level difference is taken out, searched from -12 to +12 semitones in
    steps of 0.01. Harmonics more than 80 dB below either envelope's strongest are left out, and a
    scaling must keep at least half of the moved envelope's harmonics over the reference. */
double envelopeShiftSemitones (const HarmonicEnvelope& moved, const HarmonicEnvelope& reference);
} // namespace lira::test
