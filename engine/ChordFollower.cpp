#include "engine/ChordFollower.h"

namespace lira
{
ChordFollower::ChordFollower() = default;
ChordFollower::~ChordFollower() = default;

void ChordFollower::prepare (double) { reset(); }

void ChordFollower::reset() noexcept { chord = {}; }

void ChordFollower::push (const float*, int) noexcept {}
} // namespace lira
