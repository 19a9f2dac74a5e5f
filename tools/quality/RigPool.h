#pragma once

#include "HarmonyVoiceRig.h"

#include <functional>
#include <memory>
#include <vector>

namespace lira::quality
{
/** One harmony voice rig per worker thread. Build it on the message thread; run() hands the jobs
    out to the workers, each job on whichever rig is free, and returns when all are done. */
class RigPool
{
public:
    using Job = std::function<void (HarmonyVoiceRig&)>;

    /** threads = 0: one per core. */
    explicit RigPool (int threads);

    void run (const std::vector<Job>& jobs);

    /** The latency every rig reports. */
    int latency();

private:
    std::vector<std::unique_ptr<HarmonyVoiceRig>> rigs;
};
} // namespace lira::quality
