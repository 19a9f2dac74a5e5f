#pragma once

#include <vector>

namespace lira::quality
{
/** SoundTouch as the general-purpose pitch shifter LIRA is compared with: mono, the library's
    default settings (as `soundstretch -pitch=N` uses them), fed and drained block by block as a
    real-time host would, then flushed. Returns everything it gave out, from its first sample on;
    the output does not keep a fixed delay to the input (see envelopeLag). */
std::vector<float> shiftWithSoundTouch (const std::vector<float>& input, int semitones, double sampleRate, int blockSize);
} // namespace lira::quality
