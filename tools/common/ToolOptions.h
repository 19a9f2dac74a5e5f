#pragma once

#include <optional>
#include <string>
#include <vector>

/** What the measuring tools' command lines share. */
namespace lira::tools
{
/** The whole text as an integer; false for anything else (a sign is allowed, nothing after the digits). */
bool parseWholeNumber (const std::string& text, int& value);

/** "--threads N": 1 to 64. Returns the error text, or an empty one when `threads` was set. */
std::string parseThreads (const std::string& text, int& threads);

/** The options every tool takes, --help (or -h) and --threads N: reads arguments[i], and the value after it, when
    it is one of them and returns true (a bad value sets `error`); returns false for any other option. */
bool readCommonOption (const std::vector<std::string>& arguments, size_t& i, bool& help, int& threads, std::string& error);

/** The error for an option no reader knows, or one missing its value. */
std::string unknownOption (const std::string& arg);

/** For a tool's main once its options are read: with --help the usage on stdout and exit code 0; with an error,
    the error and the usage on stderr and exit code 2; otherwise nothing, and the tool goes on. */
std::optional<int> exitForOptions (const char* tool, bool help, const std::string& error, const char* usage);
} // namespace lira::tools
