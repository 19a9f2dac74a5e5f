#pragma once

#include <juce_core/juce_core.h>

namespace lira::test
{
/** Receives what the framework logs. Built with JUCE_LOG_ASSERTIONS, a failed jassert logs
    "JUCE Assertion failure in <file>:<line>" and carries on; this logger makes that a failure of
    the running test. Anything else is written to the error stream as without a logger. */
class AssertionLogger : public juce::Logger
{
protected:
    void logMessage (const juce::String& message) override;
};
} // namespace lira::test
