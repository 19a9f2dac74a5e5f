#pragma once

#include <atomic>
#include <thread>

namespace lira
{
/** What the key detector proposes: key 0..11 major, 12..23 minor, -1 none, and the evidence
    behind it, from which the acceptance rule decides whether to trust it. */
struct KeyResult
{
    int key = -1;
    float confidence = 0.0f;
    float secondsListened = 0.0f;

    int runnerUp = -1;          // the second-best key
    float margin = 0.0f;        // how far the best key's score lies above the runner-up's
    float stableSeconds = 0.0f; // how long the best key has stayed best
    bool soloVoice = false;     // a lone voice: mostly pitched, next to nothing below 90 Hz
    bool accompanied = false;   // more than a lone voice (neither flag until there is enough to judge)
    float chordWeight = 0.0f;   // recognised triads so far (decaying), the accompaniment's say
    float accompaniment = 0.0f; // share of tonal peaks that are no harmonic of the sung pitch: a band's chords
    int generation = 0;         // the detection start this result belongs to
};

/** The result handed from the audio thread to the editor behind a tiny spin lock.
    The audio side tries once and never waits; the editor side retries. */
class SharedKeyResult
{
public:
    bool tryPublish (const KeyResult& result) noexcept
    {
        int expected = 0;
        if (! keyResultLock.compare_exchange_strong (expected, 1))
            return false;
        keyResultShared = result;
        keyResultLock.store (0);
        return true;
    }

    KeyResult read() noexcept
    {
        for (int attempt = 0;; ++attempt)
        {
            int expected = 0;
            if (keyResultLock.compare_exchange_strong (expected, 1))
                break;
            if (attempt >= 20)
                std::this_thread::yield();
        }
        const KeyResult copy = keyResultShared;
        keyResultLock.store (0);
        return copy;
    }

    /** For tests: hold the lock as the editor would while copying. */
    std::atomic<int>& lockWord() noexcept { return keyResultLock; }

private:
    KeyResult keyResultShared;
    std::atomic<int> keyResultLock { 0 };
};
} // namespace lira
