/*
 * Produces mono test signals as float vectors: a plain sine, silence, and a vibrato tone whose
 * harmonic weights come from two formant peaks, plus the MIDI-to-frequency conversion used to
 * pitch them.
 */
#include "support/Signals.h"

#include <cmath>

namespace lira::test
{
namespace
{
    constexpr double twoPi = 6.283185307179586;
}

// Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double noteToHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude)
{
    std::vector<float> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (twoPi * frequency * i / sampleRate);
    return out;
}

std::vector<float> silence (int numSamples) { return std::vector<float> ((size_t) numSamples, 0.0f); }

std::vector<float> sungTone (double frequency, double sampleRate, int numSamples, float amplitude,
                             double vibratoCents, double vibratoHz)
{
    // Harmonic amplitudes shaped by two vowel-like formants ("ah": about 700 Hz and 1200 Hz).
    auto formantGain = [] (double f)
    {
        // Each peak is 1 at its centre and 0.5 at centre ± width.
        auto peak = [f] (double centre, double width) { const double d = (f - centre) / width; return 1.0 / (1.0 + d * d); };
        // The 0.15 floor keeps harmonics far from both formants audible.
        return 0.15 + peak (700.0, 180.0) + 0.6 * peak (1200.0, 220.0);
    };

    std::vector<float> out ((size_t) numSamples);
    double phase = 0.0;
    const double nyquist = sampleRate * 0.45;
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        // At 25 cents the frequency swings by about ±1.45% around the given one.
        const double f = frequency * std::pow (2.0, vibratoCents / 1200.0 * std::sin (twoPi * vibratoHz * t));
        phase += twoPi * f / sampleRate;
        // Subtracting a whole multiple of 2π leaves sin (h * phase) unchanged for every integer h
        // and keeps the phase from losing precision.
        if (phase > twoPi * 1000.0)
            phase -= twoPi * 1000.0;

        double sum = 0.0, norm = 0.0;
        // At 220 Hz and 48 kHz, 98 harmonics would fit under 0.45 × rate, so the cap of 40
        // applies.
        for (int h = 1; h * f < nyquist && h <= 40; ++h)
        {
            const double g = formantGain (h * f) / h;
            sum += g * std::sin (h * phase);
            norm += g;
        }
        const double attack = std::min (1.0, t / 0.02);
        // Dividing by the sum of weights keeps the level independent of how many harmonics fit.
        out[(size_t) i] = (float) (amplitude * attack * sum / (norm > 0.0 ? norm : 1.0) * 1.6);
    }
    return out;
}
} // namespace lira::test
