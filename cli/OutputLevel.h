#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lira::cli
{
/** The last stage before the file: the user's output gain, and a count of the samples an integer
    format will clip. The engine's default mix can run a few dB above its input, so a take peaking
    near full scale clips in a 16 or 24-bit file; a float file keeps those samples as they are. */
class OutputLevel
{
public:
    OutputLevel (double gainDecibels, bool integerFormat);

    /** Applies the gain to samples [start, start + n) of every channel and counts those that clip. */
    void apply (juce::AudioBuffer<float>& block, int start, int n);

    /** Sample values (each channel's counted apart) beyond full scale in an integer format; 0 for float. */
    juce::int64 clippedSamples() const noexcept { return clipped; }

private:
    float gain;
    bool countsClips;
    juce::int64 clipped = 0;
};
} // namespace lira::cli
