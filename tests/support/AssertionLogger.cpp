/*
 * Turns logged JUCE assertion failures into failures of the running test and passes other messages
 * to the debug output.
 */
#include "support/AssertionLogger.h"

#include <gtest/gtest.h>

namespace lira::test
{
void AssertionLogger::logMessage (const juce::String& message)
{
    if (message.startsWith ("JUCE Assertion failure"))
        ADD_FAILURE() << message;
    else
        outputDebugString (message);
}
} // namespace lira::test
