#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstring>

namespace lui
{
/** A 64-bit digest (FNV-1a, over words for numbers) of the values one area of the panel is drawn from. Floats enter by their bits, so any
    change at all counts: two frames with equal digests draw the same pixels. */
class ValueDigest
{
public:
    ValueDigest& add (float v) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        return add (bits);
    }
    ValueDigest& add (int v) noexcept { return add ((std::uint32_t) v); }
    ValueDigest& add (bool v) noexcept { return add ((std::uint32_t) (v ? 1 : 0)); }
    ValueDigest& add (juce::Colour c) noexcept { return add ((std::uint32_t) c.getARGB()); }
    ValueDigest& add (const juce::String& s) noexcept
    {
        addBytes (s.toRawUTF8(), s.getNumBytesAsUTF8());
        return add ((std::uint32_t) s.getNumBytesAsUTF8());
    }
    ValueDigest& add (std::uint32_t v) noexcept
    {
        // A whole word at a time: thousands of trace points go through here every frame.
        hash = (hash ^ v) * 1099511628211ull;
        return *this;
    }

    std::uint64_t get() const noexcept { return hash; }

private:
    void addBytes (const void* data, size_t size) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }

    std::uint64_t hash = 14695981039346656037ull;
};
} // namespace lui
