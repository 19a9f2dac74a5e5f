#pragma once

#include "engine/KeyProfiles.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace lira::chords
{
using keys::Chroma;

/** A chord as a template over pitch classes: its tones as intervals above the root, each with a weight,
    and a bonus for hearing the root in the bass. A template may also weigh pitch classes that are not
    the chord's own, such as where its notes' overtones fall. */
struct ChordShape
{
    static constexpr int maxTones = 12;
    int toneCount = 0;
    std::array<int, maxTones> intervals {};
    std::array<double, maxTones> weights {};
    double weightLength = 1.0; // the length of the weights as a vector
    double bassRootBonus = 0.0;
};

/** The best root and shape for a chroma, or -1 for both when the chroma is empty, and the best score of
    any other root and shape. */
struct ChordMatch
{
    int root = -1;
    int shape = -1;
    double score = 0.0;
    double runnerUpScore = 0.0;
};

/** What a frame's chromas are matched against: treble + bassWeight x bass, and the bass itself. */
class ChordEvidence
{
public:
    /** Both chromas sum to 1 (or are all zero). */
    ChordEvidence (const Chroma& treble, const Chroma& bass, double bassWeight) noexcept;

    bool empty() const noexcept { return length < 1e-12; }

    /** The cosine of the combined chroma with the shape's weights placed on `root`, plus the shape's bass
        bonus times the bass chroma's share at the root (divided alike). */
    double score (const ChordShape& shape, int root) const noexcept;

    /** Every shape on every root, shape by shape and root by root from C; the earlier wins a tie. */
    template <std::size_t numShapes>
    ChordMatch best (const std::array<ChordShape, numShapes>& shapes) const noexcept
    {
        ChordMatch match;
        if (empty())
            return match;
        for (std::size_t s = 0; s < numShapes; ++s)
            for (int root = 0; root < keys::numPitchClasses; ++root)
            {
                const double v = score (shapes[s], root);
                if (match.root < 0 || v > match.score)
                    match = { root, (int) s, v, match.root < 0 ? 0.0 : match.score };
                else
                    match.runnerUpScore = std::max (match.runnerUpScore, v);
            }
        return match;
    }

private:
    Chroma combined {};
    const Chroma& bass;
    double length = 0.0;
};
} // namespace lira::chords
