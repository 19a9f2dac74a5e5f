#pragma once

#include <vector>

namespace lira::test
{
/** Pitch of a steady stretch by normalised autocorrelation: the shortest lag whose correlation
    comes within 10 % of the best one, refined with a parabola. 0 when nothing correlates. */
double estimatePitchHz (const std::vector<float>& signal, double sampleRate, double minHz = 60.0, double maxHz = 1200.0);

/** How far hz lies above referenceHz, in cents (negative below). */
double centsBetween (double hz, double referenceHz);

struct LagMatch
{
    int lag = 0;
    double correlation = 0.0; // normalised, 1 = identical shape
};

/** The delay (in [minLag, maxLag]) at which output[n] best matches input[n - lag], over
    output samples [from, to). */
LagMatch bestLag (const std::vector<float>& output, const std::vector<float>& input, int minLag, int maxLag, int from, int to);

double rms (const std::vector<float>& signal, int from, int to);

/** Level in dB (re amplitude 1) of harmonic h of a steady tone at hz over [from, to), by projection
    on h * hz over a whole number of periods. */
double harmonicLevelDb (const std::vector<float>& signal, int from, int to, double hz, int h, double sampleRate);

/** Max - min, in dB, of the RMS in a sliding window (all window positions inside [from, to)),
    at most maxEnvelopeDepthDb: deeper dips mean the window found silence. */
double envelopeDepthDb (const std::vector<float>& signal, int from, int to, int windowSamples);
inline constexpr double maxEnvelopeDepthDb = 60.0;

/** Deterministic white noise in [-amplitude, amplitude]. */
std::vector<float> noise (int numSamples, float amplitude = 0.5f, unsigned seed = 12345u);
} // namespace lira::test
