#pragma once

#include "support/OfflineRunner.h"
#include "tools/common/WorkerPool.h"

namespace lira::keyquality
{
/** One offline processor per worker thread. */
using RunnerPool = tools::WorkerPool<test::OfflineRunner>;
} // namespace lira::keyquality
