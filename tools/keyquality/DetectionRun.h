#pragma once

#include "model/KeyResult.h"
#include "support/OfflineRunner.h"

#include <array>
#include <vector>

namespace lira::keyquality
{
/** The moments at which the detector's own best key is read, accepted or not. */
constexpr std::array<double, 4> checkpointSeconds { 3.0, 5.0, 10.0, 20.0 };

/** One result as the detector published it, with the time since the detection started. */
struct TracePoint
{
    double seconds = 0.0;
    KeyResult result;
    bool accepted = false; // by the acceptance rule
};

struct Detection
{
    int acceptedKey = -1;        // the first accepted result's key, -1 when none was accepted
    double acceptedSeconds = 0.0;
    KeyResult acceptedResult;
    std::array<int, checkpointSeconds.size()> bestAt { -1, -1, -1, -1 };
    int finalKey = -1;           // the detector's best key when the audio (or the time limit) ran out
    double listenedSeconds = 0.0;
    std::vector<TracePoint> trace; // every change of the result, when asked for
};

/** Starts a key detection on the runner's processor as the product does (a new generation, then the
    reset request, then the active flag), feeds it the audio block by block up to the product's time
    limit and reads the newest result after every block. The first result the acceptance rule takes
    is the outcome; listening goes on after it, so the checkpoints and the trace also show what a
    later or stricter rule would see. */
Detection detectKey (test::OfflineRunner& runner, const std::vector<float>& audio, bool keepTrace);
} // namespace lira::keyquality
