/*
 * Names how a detected key relates to the true one by testing, in turn, equality, the relative
 * key, a change of mode and a tonic a fifth either way; relationName turns each result into report
 * text.
 */
#include "KeyRelation.h"

#include "engine/KeyProfiles.h"

namespace lira::keyquality
{
KeyRelation relationOf (int trueKey, int detectedKey) noexcept
{
    using namespace keys;
    if (detectedKey == trueKey)
        return KeyRelation::same;
    if (detectedKey == relativeKey (trueKey))
        return KeyRelation::relative;
    if (isMinor (detectedKey) != isMinor (trueKey))
        return tonicOf (detectedKey) == tonicOf (trueKey) ? KeyRelation::parallel : KeyRelation::other;
    // Adding numPitchClasses keeps the difference non-negative. True G (7) with detected C (0)
    // gives up = 5, the subdominant; C to G gives 7.
    const int up = (tonicOf (detectedKey) - tonicOf (trueKey) + numPitchClasses) % numPitchClasses;
    return up == 7 || up == 5 ? KeyRelation::fifth : KeyRelation::other;
}

const char* relationName (KeyRelation relation) noexcept
{
    switch (relation)
    {
        case KeyRelation::same: return "right";
        case KeyRelation::relative: return "relative";
        case KeyRelation::parallel: return "parallel";
        case KeyRelation::fifth: return "dominant/subdominant";
        case KeyRelation::other: return "other";
    }
    return "?";
}
} // namespace lira::keyquality
