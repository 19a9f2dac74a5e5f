#include "cli/OutputLevel.h"

#include <cmath>

namespace lira::cli
{
OutputLevel::OutputLevel (double gainDecibels, bool integerFormat)
    : gain ((float) juce::Decibels::decibelsToGain (gainDecibels, -1000.0)), countsClips (integerFormat)
{
}

void OutputLevel::apply (juce::AudioBuffer<float>& block, int start, int n)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getWritePointer (ch, start);
        for (int i = 0; i < n; ++i)
        {
            samples[i] *= gain;
            // An integer writer limits to [-1, 1]: full scale itself is still written exactly.
            if (countsClips && std::abs (samples[i]) > 1.0f)
                ++clipped;
        }
    }
}
} // namespace lira::cli
