/*
 * Builds the combined chroma and its length once, so each score call only sums the shape's
 * weighted tones and bass bonus.
 */
#include "engine/ChordTemplates.h"

#include <cmath>

namespace lira::chords
{
ChordEvidence::ChordEvidence (const Chroma& treble, const Chroma& b, double bassWeight) noexcept : bass (b)
{
    for (size_t pc = 0; pc < combined.size(); ++pc)
    {
        combined[pc] = treble[pc] + bassWeight * bass[pc];
        length += combined[pc] * combined[pc];
    }
    length = std::sqrt (length);
}

double ChordEvidence::score (const ChordShape& shape, int root) const noexcept
{
    double sum = 0.0;
    for (int t = 0; t < shape.toneCount; ++t)
        sum += shape.weights[(size_t) t] * combined[(size_t) ((root + shape.intervals[(size_t) t]) % keys::numPitchClasses)];
    sum += shape.bassRootBonus * bass[(size_t) root];
    // With a zero length this divides by zero, which best avoids by checking empty first.
    return sum / (length * shape.weightLength);
}
} // namespace lira::chords
