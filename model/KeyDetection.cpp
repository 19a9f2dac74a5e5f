#include "model/KeyDetection.h"

#include "model/KeyAcceptance.h"

namespace lira
{
KeyDetection::KeyDetection (AnalysisFeed& f, std::function<void (int)> applyKey) : feed (f), apply (std::move (applyKey)) {}

void KeyDetection::start()
{
    // A new generation first, then the reset request, then the active flag: the audio thread
    // stamps every result after its reset with this generation, and older ones are ignored.
    generation = feed.keyDetectGeneration.load() + 1;
    feed.keyDetectGeneration.exchange (generation);
    feed.keyDetectResetRequest.exchange (true);
    feed.keyDetectActive.exchange (true);
    state = State::listening;
    listenSeconds = sinceEnd = 0.0;
    latest = {};
}

void KeyDetection::cancel()
{
    if (state == State::listening)
        feed.keyDetectActive.exchange (false);
    state = State::idle;
}

void KeyDetection::finish (State outcome) noexcept
{
    feed.keyDetectActive.exchange (false);
    state = outcome;
    sinceEnd = 0.0;
}

void KeyDetection::tick (double seconds)
{
    if (state != State::listening)
    {
        sinceEnd += seconds;
        return;
    }

    listenSeconds += seconds;
    const KeyResult result = feed.keyResult.read();
    if (result.generation == generation)
        latest = result;

    if (result.generation == generation && isKeyAccepted (result))
    {
        apply (result.key);
        finish (State::detected);
    }
    else if (listenSeconds > giveUpSeconds)
    {
        finish (State::failed);
    }
}
} // namespace lira
