/*
 * Gives each worker thread its own rig, and hands jobs to the workers from a shared atomic counter
 * until the list runs out.
 */
#include "RigPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace lira::quality
{
RigPool::RigPool (int threads)
{
    // If threads is 0 or less, the hardware thread count is used, with at least 1 because that
    // count can be 0.
    const int count = threads > 0 ? threads : (int) std::max (1u, std::thread::hardware_concurrency());
    for (int t = 0; t < count; ++t)
        rigs.push_back (std::make_unique<HarmonyVoiceRig>());
}

void RigPool::run (const std::vector<Job>& jobs)
{
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    for (auto& rig : rigs)
        workers.emplace_back ([&jobs, &next, &rig]
                              {
                                  // Each fetch-and-increment gives a job index to exactly one
                                  // worker. A worker only ever uses its own rig, so no rig is
                                  // shared between threads.
                                  for (size_t j = next++; j < jobs.size(); j = next++)
                                      jobs[j] (*rig);
                              });
    for (auto& w : workers)
        w.join();
}

int RigPool::latency()
{
    // The pool must hold at least one rig; the constructor always creates one or more.
    return rigs.front()->latency();
}
} // namespace lira::quality
