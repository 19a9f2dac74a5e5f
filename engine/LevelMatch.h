#pragma once

#include <algorithm>
#include <cmath>

namespace lira
{
/** Keeps a harmony voice as loud as the stretch of singing it is cut from. How much of the
    singer's energy survives a shift depends on the interval and on where the vowel's formants
    fall among the harmonics; this gain (within 6 dB either way) makes up the difference. It
    follows slowly enough to leave the voice's own envelope alone and holds still while the
    singer is silent. */
class LevelMatch
{
public:
    /** The smoothing both powers use; the processor smooths the source power with it too. */
    static float powerCoefficient (double sampleRate) noexcept { return (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.04))); }

    void prepare (double sampleRate) noexcept
    {
        coefficient = powerCoefficient (sampleRate);
        gainCoefficient = (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.04)));
        reset();
    }

    void reset() noexcept
    {
        power = 0.0f;
        gain = target = 1.0f;
        countdown = 0;
    }

    /** Scales a run of samples in place; sourcePower[i] is the singer's power behind sample i. */
    void process (float* samples, const float* sourcePower, int numSamples) noexcept
    {
        // Kept in locals: the compiler cannot tell the samples from the members.
        float p = power, g = gain, t = target;
        int left = countdown;
        for (int i = 0; i < numSamples; ++i)
        {
            const float y = samples[i];
            p += (y * y - p) * coefficient;
            if (--left <= 0)
            {
                left = updateInterval;
                if (sourcePower[i] > quietPower)
                    t = std::clamp (std::sqrt (sourcePower[i] / std::max (p, quietPower * 0.01f)), minGain, maxGain);
            }
            g += (t - g) * gainCoefficient;
            samples[i] = y * g;
        }
        power = p;
        gain = g;
        target = t;
        countdown = left;
    }

    float currentGain() const noexcept { return gain; }

private:
    static constexpr int updateInterval = 32;
    static constexpr float quietPower = 1e-8f; // -80 dBFS
    static constexpr float minGain = 0.5f, maxGain = 2.0f;

    float coefficient = 0.0f, gainCoefficient = 0.0f;
    float power = 0.0f, gain = 1.0f, target = 1.0f;
    int countdown = 0;
};
} // namespace lira
