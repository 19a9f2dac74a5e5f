#pragma once

#include <cstdint>
#include <vector>

namespace lira
{
/** The long full-rate rings shared by the tracker, the voices and the dry path. */
struct SignalRings
{
    static constexpr int size = 32768;
    static constexpr int mask = size - 1;

    std::vector<float> input = std::vector<float> (size, 0.0f);
    std::vector<float> smooth = std::vector<float> (size, 0.0f);
    std::vector<float> residual = std::vector<float> (size, 0.0f); // input without its fundamental partial
    std::vector<float> dryL = std::vector<float> (size, 0.0f);
    std::vector<float> dryR = std::vector<float> (size, 0.0f);

    static int index (int64_t position) noexcept { return (int) (position & mask); }

    void clear()
    {
        for (auto* ring : { &input, &smooth, &residual, &dryL, &dryR })
            std::fill (ring->begin(), ring->end(), 0.0f);
    }
};
} // namespace lira
