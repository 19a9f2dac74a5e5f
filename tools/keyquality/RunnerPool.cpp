/*
 * Runs a list of jobs across a fixed set of offline runners, one thread per runner, with each
 * thread taking the next unclaimed job until none are left.
 */
#include "RunnerPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace lira::keyquality
{
RunnerPool::RunnerPool (int threads)
{
    // hardware_concurrency may report 0, so at least one runner is made when no count is given.
    const int count = threads > 0 ? threads : (int) std::max (1u, std::thread::hardware_concurrency());
    for (int t = 0; t < count; ++t)
        runners.push_back (std::make_unique<test::OfflineRunner>());
}

void RunnerPool::run (const std::vector<Job>& jobs)
{
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    for (auto& runner : runners)
        workers.emplace_back ([&jobs, &next, &runner]
                              {
                                  for (size_t j = next++; j < jobs.size(); j = next++)
                                      jobs[j] (*runner);
                              });
    for (auto& w : workers)
        w.join();
}
} // namespace lira::keyquality
