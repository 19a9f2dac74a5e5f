/*
 * Runs the key detector offline on one piece of audio and condenses what it published into a
 * Detection. detectKey raises the feed's generation, requests a reset and switches detection on.
 * It then has the runner feed the audio block by block, reading the newest key result after each
 * block and ignoring any result from an older generation. It records the first accepted key, the
 * best key at each checkpoint, the last key and, when asked, every change, and switches detection
 * off at the end.
 */
#include "DetectionRun.h"

#include "model/KeyAcceptance.h"
#include "model/KeyDetection.h"

#include <algorithm>

namespace lira::keyquality
{
namespace
{
    // Field by field, so the trace keeps only results that changed; fields not listed here, the
    // generation among them, do not count as a change.
    bool sameResult (const KeyResult& a, const KeyResult& b)
    {
        return a.key == b.key && a.confidence == b.confidence && a.secondsListened == b.secondsListened
               && a.runnerUp == b.runnerUp && a.margin == b.margin && a.stableSeconds == b.stableSeconds
               && a.soloVoice == b.soloVoice && a.accompanied == b.accompanied && a.chordWeight == b.chordWeight
               && a.accompaniment == b.accompaniment;
    }
} // namespace

Detection detectKey (test::OfflineRunner& runner, const std::vector<float>& audio, bool keepTrace)
{
    const double rate = runner.options().sampleRate;
    const int blockSize = runner.options().blockSize;
    // Audio past giveUpSeconds is cut off, so listening never runs beyond the product's limit.
    const size_t limit = std::min (audio.size(), (size_t) (KeyDetection::giveUpSeconds * rate));
    const std::vector<float> heard (audio.begin(), audio.begin() + (std::ptrdiff_t) limit);

    auto& feed = runner.processor().feed;
    // One past the current generation; results still carrying the old one are skipped in the
    // callback.
    const int generation = feed.keyDetectGeneration.load() + 1;
    feed.keyDetectGeneration.exchange (generation);
    feed.keyDetectResetRequest.exchange (true);
    feed.keyDetectActive.exchange (true);

    Detection detection;
    size_t checkpoint = 0;
    KeyResult previous;
    bool first = true;

    runner.runMono (heard, {}, [&] (int blockStart)
    {
        // The time at this block's end, capped at the heard length: at 48 kHz with 512-sample
        // blocks, block start 0 gives 512 / 48000 ≈ 0.0107 s.
        const double seconds = (double) std::min ((size_t) blockStart + (size_t) blockSize, limit) / rate;
        const KeyResult result = feed.keyResult.read();
        // Until the detector publishes under the new generation, nothing is recorded.
        if (result.generation != generation)
            return;

        const bool accepted = isKeyAccepted (result);
        // Only the first accepted result is kept; later acceptances leave it unchanged.
        if (accepted && detection.acceptedKey < 0)
        {
            detection.acceptedKey = result.key;
            detection.acceptedSeconds = seconds;
            detection.acceptedResult = result;
        }
        // A while rather than an if, so every checkpoint this block passes takes the current key;
        // checkpoints never reached stay -1.
        while (checkpoint < checkpointSeconds.size() && seconds >= checkpointSeconds[checkpoint])
            detection.bestAt[checkpoint++] = result.key;
        detection.finalKey = result.key;
        detection.listenedSeconds = seconds;

        // The trace gets the first fresh result, then only changes.
        if (keepTrace && (first || ! sameResult (result, previous)))
            detection.trace.push_back ({ seconds, result, accepted });
        previous = result;
        first = false;
    });

    feed.keyDetectActive.exchange (false);
    return detection;
}
} // namespace lira::keyquality
