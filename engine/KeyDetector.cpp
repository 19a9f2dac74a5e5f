#include "engine/KeyDetector.h"

namespace lira
{
void KeyDetector::prepare (double)
{
    reset();
}

void KeyDetector::reset() noexcept
{
    result = {};
    publish();
}

void KeyDetector::pushSample (float) noexcept
{
}
} // namespace lira
