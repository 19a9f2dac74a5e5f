#pragma once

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

    int size() const noexcept { return mask + 1; }

private:
    std::vector<float> ring;
    int mask = 0;
    int writeIndex = 0;
};
} // namespace lira
