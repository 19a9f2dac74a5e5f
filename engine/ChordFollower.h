#pragma once

#include "model/FollowedChord.h"

namespace lira
{
/** Follows the chords a guitar or keyboard plays on the chord source, causally and without
    allocating once prepared. */
class ChordFollower
{
public:
    ChordFollower();
    ~ChordFollower();

    /** Sizes everything for this rate and resets; the only place that allocates. */
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Feeds mono samples of the chord source (a stereo source is mixed down by the caller). */
    void push (const float* samples, int numSamples) noexcept;

    /** The chord followed up to the last sample pushed. */
    FollowedChord current() const noexcept { return chord; }

private:
    FollowedChord chord;
};
} // namespace lira
