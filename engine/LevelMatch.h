#pragma once

#include <algorithm>
#include <cmath>

namespace lira
{
/** Keeps a harmony voice as loud as the stretch of singing it is cut from. How much of the
    singer's energy survives a shift depends on the interval and on where the vowel's formants
    fall among the harmonics; this gain (within 6 dB either way) makes up the difference. It
    follows slowly enough to leave the voice's own envelope alone and holds still while the
    singer is silent.

    The voice's power and the gain move once every 32 samples, the gain in a straight line
    across them, so the work is a sum and a ramp that vectorise rather than a chain of
    recurrences; runs of any length give the same result. */
class LevelMatch
{
public:
    static constexpr int stride = 32;

    /** The per-sample smoothing of both powers; the processor smooths the source power with it. Long
        enough to span several periods of the lowest voice, whose power would otherwise ripple. */
    static float powerCoefficient (double sampleRate) noexcept { return (float) (1.0 - std::exp (-1.0 / (sampleRate * powerSeconds))); }

    void prepare (double sampleRate) noexcept
    {
        // The same time constants taken a stride at a time.
        powerStrideCoefficient = (float) (1.0 - std::exp (-stride / (sampleRate * powerSeconds)));
        gainStrideCoefficient = (float) (1.0 - std::exp (-stride / (sampleRate * gainSeconds)));
        reset();
    }

    void reset() noexcept
    {
        power = energy = 0.0f;
        gain = from = to = target = 1.0f;
        position = 0;
    }

    /** Scales a run of samples in place; sourcePower[i] is the singer's power behind sample i. */
    void process (float* samples, const float* sourcePower, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples;)
        {
            const int count = std::min (numSamples - i, stride - position);
            float* y = samples + i;
            energy += sumOfSquares (y, count);
            const float step = (to - from) / (float) stride;
            for (int k = 0; k < count; ++k)
                y[k] *= from + step * (float) (position + k + 1);
            position += count;
            i += count;

            if (position == stride)
            {
                // A stride is over: the powers move, and the gain sets off towards the new target.
                power += (energy / (float) stride - power) * powerStrideCoefficient;
                const float singer = sourcePower[i - 1];
                if (singer > quietPower)
                    target = std::clamp (std::sqrt (singer / std::max (power, quietPower * 0.01f)), minGain, maxGain);
                gain = to;
                from = to;
                to = from + (target - from) * gainStrideCoefficient;
                energy = 0.0f;
                position = 0;
            }
        }
    }

    float currentGain() const noexcept { return gain; }

private:
    static float sumOfSquares (const float* y, int count) noexcept
    {
        // Independent partial sums, so the compiler may keep them in one vector register.
        float partial[8] {};
        int k = 0;
        for (; k + 8 <= count; k += 8)
            for (int l = 0; l < 8; ++l)
                partial[l] += y[k + l] * y[k + l];
        for (; k < count; ++k)
            partial[0] += y[k] * y[k];
        return ((partial[0] + partial[1]) + (partial[2] + partial[3])) + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
    }

    static constexpr float quietPower = 1e-8f; // -80 dBFS
    static constexpr float minGain = 0.5f, maxGain = 2.0f;

    static constexpr double powerSeconds = 0.1, gainSeconds = 0.04;

    float powerStrideCoefficient = 0.0f, gainStrideCoefficient = 0.0f;
    float power = 0.0f, energy = 0.0f;
    float gain = 1.0f, from = 1.0f, to = 1.0f, target = 1.0f;
    int position = 0;
};
} // namespace lira
