#pragma once

#include <algorithm>
#include <array>

namespace lira
{
/** Turns the raw period of each analysis (or its absence) into the held pitch: a median of the
    last three periods rejects one wild estimate, and a single miss is bridged for one hop. */
class PeriodFilter
{
public:
    void reset() noexcept
    {
        history.fill (0.0f);
        period = 0.0f;
        voiced = false;
        missCount = 0;
    }

    void accept (float raw) noexcept
    {
        history[0] = history[1];
        history[1] = history[2];
        history[2] = raw;

        // After a note break the history is empty and the first periods are taken as they come.
        if (history[0] > 0.0f && history[1] > 0.0f)
            period = std::max (std::min (history[0], history[1]), std::min (std::max (history[0], history[1]), history[2]));
        else
            period = raw;

        voiced = true;
        missCount = 0;
    }

    void miss() noexcept
    {
        // The count stops at two: that is all the decision needs, and it cannot overflow.
        if (++missCount >= 2)
        {
            missCount = 2;
            voiced = false;
            history.fill (0.0f);
        }
    }

    bool isVoiced() const noexcept { return voiced; }
    /** Period in input samples; the last held value, meaningful while voiced. */
    float getPeriod() const noexcept { return period; }
    /** Analyses without a pitch in a row (counting stops at two). */
    int getMissCount() const noexcept { return missCount; }

private:
    std::array<float, 3> history {};
    float period = 0.0f;
    bool voiced = false;
    int missCount = 0;
};
} // namespace lira
