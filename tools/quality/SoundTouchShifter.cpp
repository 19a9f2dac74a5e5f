/*
 * Runs a mono SoundTouch pitch shift block by block, collecting whatever the library releases
 * after each block and again after the final flush.
 */
#include "SoundTouchShifter.h"

#include <SoundTouch.h>

#include <algorithm>

namespace lira::quality
{
std::vector<float> shiftWithSoundTouch (const std::vector<float>& input, int semitones, double sampleRate, int blockSize)
{
    soundtouch::SoundTouch shifter;
    shifter.setSampleRate ((unsigned int) sampleRate);
    shifter.setChannels (1);
    shifter.setPitchSemiTones (semitones);

    std::vector<float> output, block ((size_t) blockSize);
    output.reserve (input.size());
    const auto drain = [&]
    {
        // receiveSamples returns how many samples it copied; the loop stops when the library has
        // nothing more ready.
        while (const auto received = shifter.receiveSamples (block.data(), (unsigned int) blockSize))
            output.insert (output.end(), block.begin(), block.begin() + received);
    };

    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        // The last block may be shorter than blockSize.
        const auto count = std::min ((size_t) blockSize, input.size() - start);
        shifter.putSamples (input.data() + start, (unsigned int) count);
        drain();
    }
    // After the flush the library releases the samples it still holds, which the second drain
    // collects.
    shifter.flush();
    drain();
    return output;
}
} // namespace lira::quality
