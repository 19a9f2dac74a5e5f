#pragma once

#include "model/AnalysisFeed.h"

#include <functional>

namespace lira
{
/** One press of the key detector, from start to a key set or a give-up. It runs on the thread that
    owns the processor's parameters (the message thread, or the offline renderer's), ticked by
    whoever drives it, so a detection finishes whether or not an editor is open; the panel only
    starts, cancels and shows it. */
class KeyDetection
{
public:
    enum class State
    {
        idle,
        listening,
        detected, // the key was set
        failed    // nothing sure enough within the time limit
    };

    static constexpr double giveUpSeconds = 45.0;

    /** apply sets the key (0..11 major, 12..23 minor) on the parameters. */
    KeyDetection (AnalysisFeed& feed, std::function<void (int key)> apply);

    /** Resets the detector and listens afresh: nothing heard before this call can be accepted. */
    void start();

    /** Stops listening without setting anything. */
    void cancel();

    /** Advances by seconds: takes the newest result of this start, sets the key when it is sure
        enough, or gives up once the time limit has passed. */
    void tick (double seconds);

    State getState() const noexcept { return state; }
    bool isListening() const noexcept { return state == State::listening; }
    /** Time listened since start(), as this side counts it. */
    double getListenSeconds() const noexcept { return listenSeconds; }
    /** Time since the detection ended (detected or failed). */
    double getSecondsSinceEnd() const noexcept { return sinceEnd; }
    /** The newest result of the current start (key -1 before the first). */
    const KeyResult& getLatest() const noexcept { return latest; }

private:
    void finish (State outcome) noexcept;

    AnalysisFeed& feed;
    std::function<void (int)> apply;
    State state = State::idle;
    int generation = 0;
    double listenSeconds = 0.0, sinceEnd = 0.0;
    KeyResult latest;
};
} // namespace lira
