/*
 * Parsing helpers shared by the tools' command lines. readCommonOption takes --help, -h and
 * --threads with its value, moving the caller's index past the value. exitForOptions turns the
 * collected help flag and error into an exit code once all arguments are read.
 */
#include "tools/common/ToolOptions.h"

#include <cstdio>
#include <stdexcept>

namespace lira::tools
{
bool parseWholeNumber (const std::string& text, int& value)
{
    try
    {
        size_t used = 0;
        // stoi throws on empty text, on text with no leading digits and on values out of int
        // range; each case becomes false below.
        value = std::stoi (text, &used);
        // stoi stops at the first character it cannot use, so "12x" gives used = 2 and is
        // rejected.
        return used == text.size();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::string parseThreads (const std::string& text, int& threads)
{
    int value = 0;
    if (! parseWholeNumber (text, value) || value < 1 || value > 64)
        return "--threads takes a whole number from 1 to 64, not '" + text + "'";
    threads = value;
    return {};
}

bool readCommonOption (const std::vector<std::string>& arguments, size_t& i, bool& help, int& threads, std::string& error)
{
    const auto& arg = arguments[i];
    if (arg == "--help" || arg == "-h")
    {
        help = true;
        return true;
    }
    // Without a following argument, "--threads" falls through to false, and the caller reports it
    // as unknown or incomplete.
    if (arg == "--threads" && i + 1 < arguments.size())
    {
        // ++i consumes the value so the caller's loop skips it; a bad value still returns true,
        // with `error` set.
        error = parseThreads (arguments[++i], threads);
        return true;
    }
    return false;
}

std::string unknownOption (const std::string& arg) { return "unknown or incomplete option '" + arg + "'"; }

std::optional<int> exitForOptions (const char* tool, bool help, const std::string& error, const char* usage)
{
    if (! help && error.empty())
        return std::nullopt;
    if (! error.empty())
        std::fprintf (stderr, "%s: %s\n", tool, error.c_str());
    std::fputs (usage, help ? stdout : stderr);
    // Help takes exit code 0 even when an error is also set, though the error is still printed.
    return help ? 0 : 2;
}
} // namespace lira::tools
