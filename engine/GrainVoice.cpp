#include "engine/GrainVoice.h"

namespace lira
{
void GrainVoice::reset() noexcept
{
    shift = 0.0f;
    grainCount = 0;
    nextSynthTime = 0.0;
}

float GrainVoice::render (int64_t, int, float, const float*, int, const MarkRing&) noexcept
{
    return 0.0f;
}
} // namespace lira
