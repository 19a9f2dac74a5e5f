/*
 * Accepts a key result only when its key lies in 0..23 and its evidence passes the thresholds for
 * its situation: the band rules when accompanied, the stricter lone-voice rules when solo, and a
 * refusal otherwise.
 */
#include "model/KeyAcceptance.h"

namespace lira
{
namespace
{
    struct Thresholds
    {
        float listened, confidence, margin, stable;

        // Written so that NaN evidence fails every comparison.
        bool admit (const KeyResult& r) const noexcept
        {
            return r.secondsListened >= listened && r.confidence >= confidence && r.margin >= margin
                   && r.stableSeconds >= stable;
        }
    };

    // Fields in order are listened, confidence, margin and stable, so a zero confidence floor
    // admits any confidence that is not NaN.
    constexpr Thresholds overABand { 3.0f, 0.0f, 0.15f, 1.5f };
    constexpr Thresholds loneVoice { 7.0f, 0.75f, 0.2f, 2.0f };
} // namespace

bool isKeyAccepted (const KeyResult& result) noexcept
{
    if (result.key < 0 || result.key >= 24)
        return false;
    if (result.accompanied)
        return overABand.admit (result);
    if (result.soloVoice)
        return loneVoice.admit (result);
    return false;
}
} // namespace lira
