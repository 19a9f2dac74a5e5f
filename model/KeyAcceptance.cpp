#include "model/KeyAcceptance.h"

namespace lira
{
bool isKeyAccepted (const KeyResult& result) noexcept
{
    return result.key >= 0 && result.key < 24 && result.confidence > 0.55f && result.secondsListened > 5.0f;
}
} // namespace lira
