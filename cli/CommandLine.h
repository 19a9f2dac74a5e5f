#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace lira::cli
{
/** Exit codes, one per kind of failure a user can act on. */
enum ExitCode
{
    ok = 0,
    usageError = 2,
    inputError = 3,
    presetError = 4,
    midiError = 5,
    outputError = 6,
    parameterError = 7
};

struct Options
{
    juce::String input, output;
    int bits = 24; // 16, 24, or 32 for 32-bit float
    double gainDecibels = 0.0; // applied to the output
    juce::String presetName, presetFile;
    std::vector<std::pair<juce::String, juce::String>> assignments; // --set ID=VALUE, in order
    juce::String midiFile;
    juce::String sidechainFile; // the chord source chord mode follows
    bool printChords = false;
    int blockSize = 512;
    bool keepLatency = false;
    bool detectKey = false;
    bool json = false;
    bool help = false;
    bool listParameters = false;
};

struct ParseResult
{
    std::optional<Options> options;
    juce::String error;
};

ParseResult parseCommandLine (const juce::StringArray& arguments);

juce::String helpText();
} // namespace lira::cli
