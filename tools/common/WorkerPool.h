#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace lira::tools
{
/** One Worker (an offline processor or a rig around one) per thread. Build the pool on the message thread;
    run() hands the jobs out to the threads, each job to whichever worker is free, and returns when all are done. */
template <typename Worker>
class WorkerPool
{
public:
    using Job = std::function<void (Worker&)>;

    /** threads = 0: one per core. */
    explicit WorkerPool (int threads)
    {
        const int count = threads > 0 ? threads : (int) std::max (1u, std::thread::hardware_concurrency());
        for (int t = 0; t < count; ++t)
            workers.push_back (std::make_unique<Worker>());
    }

    void run (const std::vector<Job>& jobs)
    {
        std::atomic<size_t> next { 0 };
        std::vector<std::thread> threads;
        for (auto& worker : workers)
            threads.emplace_back ([&jobs, &next, &worker]
                                  {
                                      for (size_t j = next++; j < jobs.size(); j = next++)
                                          jobs[j] (*worker);
                                  });
        for (auto& t : threads)
            t.join();
    }

    int size() const noexcept { return (int) workers.size(); }

    /** Any one worker, for what they all share (they are built alike). */
    Worker& front() { return *workers.front(); }

private:
    std::vector<std::unique_ptr<Worker>> workers;
};
} // namespace lira::tools
