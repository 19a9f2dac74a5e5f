#pragma once

namespace lira::test
{
/** Delivers the message thread's pending messages (timers, async calls, window events) for the
    given time; the test's thread is the message thread. */
void pumpMessages (int milliseconds);
} // namespace lira::test
