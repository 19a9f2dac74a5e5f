#pragma once

#include "HarmonyVoiceRig.h"
#include "tools/common/WorkerPool.h"

namespace lira::quality
{
/** One harmony voice rig per worker thread; every rig reports the same latency. */
using RigPool = tools::WorkerPool<HarmonyVoiceRig>;
} // namespace lira::quality
