#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace lira
{
/** Power-of-two ring with a fractional, linearly interpolated read behind the write index. */
class DelayLine
{
public:
    void prepare (int size)
    {
        ring.assign ((size_t) size, 0.0f);
        mask = size - 1;
        writeIndex = 0;
    }

    void write (float y) noexcept { ring[(size_t) (writeIndex & mask)] = y; }

    /** Reads d samples behind the sample just written, then advances the write index. */
    float read (float d) noexcept
    {
        const double p = (double) writeIndex - (double) d;
        int i = (int) p; // floor without a library call; p may be negative just after the wrap
        if ((double) i > p)
            --i;
        const float a = ring[(size_t) (i & mask)];
        const float b = ring[(size_t) ((i + 1) & mask)];
        writeIndex = (writeIndex + 1) & mask; // kept inside the ring so it never overflows
        return a + (b - a) * (float) (p - (double) i);
    }

    /** The same as numSamples calls of write (in[i]) then read (delay): every sample is read the
        same fractional delay behind the one just written. */
    void writeAndRead (const float* in, float* out, int numSamples, float delay) noexcept
    {
        const double back = (double) delay;
        // Writing the whole run first is only the same while no write lands where a read is due.
        if (! (back >= 0.0) || back + 2.0 + numSamples > (double) size())
        {
            for (int i = 0; i < numSamples; ++i)
            {
                write (in[i]);
                out[i] = read (delay);
            }
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            ring[(size_t) ((writeIndex + i) & mask)] = in[i];

        const double p = (double) writeIndex - back;
        const double whole = std::floor (p);
        const auto fraction = (float) (p - whole);
        int at = (int) whole & mask;
        for (int i = 0; i < numSamples;)
        {
            // Stretches that do not wrap read plainly, so the compiler vectorises them.
            const int count = std::min (numSamples - i, mask - at);
            const float* r = ring.data() + at;
            for (int k = 0; k < count; ++k)
                out[i + k] = r[k] + (r[k + 1] - r[k]) * fraction;
            i += count;
            at = (at + count) & mask;
            if (i < numSamples && count == 0)
            {
                out[i++] = ring[(size_t) at] + (ring[0] - ring[(size_t) at]) * fraction;
                at = (at + 1) & mask;
            }
        }
        writeIndex = (writeIndex + numSamples) & mask;
    }

    int size() const noexcept { return mask + 1; }

private:
    std::vector<float> ring;
    int mask = 0;
    int writeIndex = 0;
};
} // namespace lira
