#include "support/BandSynth.h"

#include "support/Signals.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace lira::test
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double releaseSeconds = 0.06;

    /** How one instrument's partials start, sound and die away. */
    struct Timbre
    {
        int partials;
        double inharmonicity;  // B in f_h = h f0 sqrt (1 + B h^2): stiff strings stretch their overtones
        double attackSeconds;
        double firstDecaySeconds; // time constant of the first partial
        double decayGrowth;       // partial h dies (1 + growth (h - 1)) times faster than the first
    };

    Timbre timbreOf (BandInstrument instrument, double f0)
    {
        switch (instrument)
        {
            case BandInstrument::piano: return { 10, 1e-4, 0.003, std::clamp (3.0 * std::sqrt (220.0 / f0), 1.0, 5.0), 0.35 };
            case BandInstrument::guitar: return { 12, 5e-5, 0.0015, std::clamp (2.0 * std::sqrt (196.0 / f0), 0.8, 3.0), 0.5 };
            case BandInstrument::bass: return { 6, 1e-4, 0.005, 2.5, 0.3 };
        }
        return timbreOf (BandInstrument::piano, f0);
    }

    /** Relative amplitude of partial h (the first is 1): a hammer gives a falling series, a pluck near
        the bridge a comb of it, a bass a dark one. */
    double partialAmplitude (BandInstrument instrument, int h)
    {
        switch (instrument)
        {
            case BandInstrument::piano: return std::pow ((double) h, -1.1);
            case BandInstrument::guitar: return std::abs (std::sin (pi * h * 0.18)) / (h * std::sin (pi * 0.18));
            case BandInstrument::bass: return std::pow ((double) h, -1.4);
        }
        return 0.0;
    }

    void playNote (const BandNote& note, double sampleRate, std::vector<float>& out, std::vector<double>& envelope)
    {
        const double f0 = noteToHz (note.midiNote);
        const Timbre timbre = timbreOf (note.instrument, f0);
        const int start = (int) std::lround (note.start * sampleRate);
        // Past 60 dB down the note is inaudible under anything else, so it stops there.
        const double sounding = std::min (note.seconds + releaseSeconds, 6.9 * timbre.firstDecaySeconds);
        const int length = std::min ((int) (sounding * sampleRate), (int) out.size() - start);
        if (length <= 0 || start < 0)
            return;

        const int held = (int) (note.seconds * sampleRate);
        const int attack = std::max (1, (int) (timbre.attackSeconds * sampleRate));
        const int release = (int) (releaseSeconds * sampleRate);
        envelope.resize ((size_t) length);
        for (int t = 0; t < length; ++t)
        {
            const double rise = std::min (1.0, (double) t / attack);
            const double fall = t < held ? 1.0 : 0.5 + 0.5 * std::cos (pi * std::min (1.0, (double) (t - held) / release));
            envelope[(size_t) t] = note.level * rise * fall;
        }

        for (int h = 1; h <= timbre.partials; ++h)
        {
            const double f = h * f0 * std::sqrt (1.0 + timbre.inharmonicity * h * h);
            if (f > std::min (6000.0, 0.45 * sampleRate))
                break;
            const double decaySeconds = timbre.firstDecaySeconds / (1.0 + timbre.decayGrowth * (h - 1));
            // One complex multiply a sample turns and shrinks the partial's phasor.
            const std::complex<double> step = std::polar (std::exp (-1.0 / (decaySeconds * sampleRate)), 2.0 * pi * f / sampleRate);
            std::complex<double> phasor (0.0, partialAmplitude (note.instrument, h));
            float* o = out.data() + start;
            for (int t = 0; t < length; ++t)
            {
                o[t] += (float) (envelope[(size_t) t] * phasor.real());
                phasor *= step;
            }
        }
    }
} // namespace

void playBand (const std::vector<BandNote>& notes, double sampleRate, std::vector<float>& out)
{
    std::vector<double> envelope;
    for (const auto& note : notes)
        playNote (note, sampleRate, out, envelope);
}
} // namespace lira::test
