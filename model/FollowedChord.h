#pragma once

#include <cstdint>

namespace lira
{
/** The chord the follower hears on the chord source: a root 0..11 (C..B) and a chord type indexing
    the chord mode's table (Mayor, Menor, Séptima, Mayor 7, Menor 7, Sus4, Sus2, Disminuido), or -1
    for both before the first chord. The chord is held through rests, so `heard` tells apart a source
    that is sounding now from one that went quiet. */
struct FollowedChord
{
    int root = -1;
    int type = -1;
    bool heard = false;

    bool known() const noexcept { return root >= 0 && type >= 0; }

    bool operator== (const FollowedChord& other) const noexcept
    {
        return root == other.root && type == other.type && heard == other.heard;
    }
    bool operator!= (const FollowedChord& other) const noexcept { return ! (*this == other); }

    /** One word, so the audio thread can publish it with a single atomic store. */
    int32_t pack() const noexcept
    {
        return (int32_t) ((root + 1) | ((type + 1) << 8) | ((heard ? 1 : 0) << 16));
    }

    static FollowedChord unpack (int32_t word) noexcept
    {
        FollowedChord chord;
        chord.root = (word & 0xff) - 1;
        chord.type = ((word >> 8) & 0xff) - 1;
        chord.heard = ((word >> 16) & 1) != 0;
        return chord;
    }
};
} // namespace lira
