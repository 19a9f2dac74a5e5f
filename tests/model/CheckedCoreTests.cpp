#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
const char* const notAscii = "\xc3\xa9"; // UTF-8 bytes handed to the ASCII constructor
void constructFromNonAscii() { juce::String s (notAscii); }
} // namespace

// The framework's own assertions are compiled into the core the tests link, and a failed one
// fails the running test instead of passing silently.
TEST (CheckedCore, AFailedFrameworkAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE (constructFromNonAscii(), "JUCE Assertion failure in juce_String.cpp");
}
