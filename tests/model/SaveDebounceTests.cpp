/*
 * Checks SaveDebounce with a 3000 ms quiet time by replaying timelines of changes, settles and
 * polls. A save falls due only 3000 ms after the last change of a burst and is reported once.
 * settle() clears a pending save.
 */
#include "model/SaveDebounce.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** One step of a timeline: at time `t` (ms) either a change, a settle, or a poll that expects `due`. */
struct Step
{
    enum What { change, settle, poll } what;
    double t;
    // due defaults to false, so only polls marked true expect a save.
    bool due = false;
};

void run (const char* name, const std::vector<Step>& steps)
{
    SCOPED_TRACE (name);
    lira::SaveDebounce debounce (3000.0);
    for (const auto& step : steps)
    {
        if (step.what == Step::change)
            debounce.noteChange (step.t);
        else if (step.what == Step::settle)
            debounce.settle();
        else
            EXPECT_EQ (debounce.takeDue (step.t), step.due) << "poll at " << step.t;
    }
}
} // namespace

TEST (SaveDebounce, ASaveFallsDueOnceTheQuietTimeAfterTheLastChangeOfABurst)
{
    using S = Step;
    run ("nothing changed", { { S::poll, 0.0 }, { S::poll, 10000.0 } });
    // After a change at 0, the poll at 2999 is not due and the one at 3000 is; the poll at 9000 is
    // not, because that save was already taken.
    run ("one change", { { S::change, 0.0 }, { S::poll, 2999.0 }, { S::poll, 3000.0, true }, { S::poll, 9000.0 } });
    // The last change at 2500 moves the due time to 5500, so the poll at 3000 must not fire.
    run ("a burst restarts the wait", { { S::change, 0.0 },    { S::change, 1000.0 }, { S::poll, 3000.0 },
                                        { S::change, 2500.0 }, { S::poll, 5499.0 },   { S::poll, 5500.0, true } });
    run ("a second burst after a save", { { S::change, 0.0 },    { S::poll, 3100.0, true }, { S::change, 4000.0 },
                                          { S::poll, 6999.0 },   { S::poll, 7000.0, true } });
    // settle() after a change leaves nothing due, even long after the quiet time.
    run ("a save made early settles it", { { S::change, 0.0 }, { S::settle, 1000.0 }, { S::poll, 5000.0 } });
}
