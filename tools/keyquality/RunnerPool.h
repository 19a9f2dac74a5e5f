#pragma once

#include "support/OfflineRunner.h"

#include <functional>
#include <memory>
#include <vector>

namespace lira::keyquality
{
/** One offline processor per worker thread. Build it on the message thread; run() hands the jobs out
    to the workers, each job on whichever processor is free, and returns when all are done. */
class RunnerPool
{
public:
    using Job = std::function<void (test::OfflineRunner&)>;

    /** threads = 0: one per core. */
    explicit RunnerPool (int threads);

    void run (const std::vector<Job>& jobs);

    int size() const noexcept { return (int) runners.size(); }

private:
    std::vector<std::unique_ptr<test::OfflineRunner>> runners;
};
} // namespace lira::keyquality
