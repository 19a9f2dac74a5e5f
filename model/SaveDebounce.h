#pragma once

namespace lira
{
/** Decides when a burst of changes has settled enough to write them: a save falls due once no change
    has come for the quiet time. The caller passes the time in (milliseconds on any steady clock), so
    the rule needs no timer of its own. */
class SaveDebounce
{
public:
    explicit SaveDebounce (double quietMilliseconds) noexcept : quietMs (quietMilliseconds) {}

    void noteChange (double nowMs) noexcept
    {
        pending = true;
        lastChangeMs = nowMs;
    }

    bool isPending() const noexcept { return pending; }

    /** True once per burst, when its quiet time has passed; the burst is then settled. */
    bool takeDue (double nowMs) noexcept
    {
        if (! pending || nowMs - lastChangeMs < quietMs)
            return false;
        pending = false;
        return true;
    }

    /** For a save made early (on quit, on close): nothing is pending any more. */
    void settle() noexcept { pending = false; }

private:
    double quietMs;
    double lastChangeMs = 0.0;
    bool pending = false;
};
} // namespace lira
