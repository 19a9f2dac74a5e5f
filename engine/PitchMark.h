#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lira
{
/** One period of the voice: where it lies in the input ring, how long it is, and whether it was sung. */
struct PitchMark
{
    int64_t position = 0;
    float period = 0.0f;
    bool voiced = false;
};

/** The newest pitch marks; mark n lives at n mod 1024. */
struct MarkRing
{
    static constexpr int size = 1024;
    static constexpr int mask = size - 1;

    std::array<PitchMark, size> marks {};
    int64_t count = 0;

    const PitchMark& operator[] (int64_t n) const noexcept { return marks[(size_t) (n & mask)]; }

    void append (const PitchMark& mark) noexcept
    {
        marks[(size_t) (count & mask)] = mark;
        ++count;
    }

    void clear() noexcept { count = 0; }
};
} // namespace lira
