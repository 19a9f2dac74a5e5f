/*
 * Usage text and the argument parser for lira_keyquality, which tries the common options first and
 * then its own.
 */
#include "KeyQualityOptions.h"

#include "tools/common/ToolOptions.h"

namespace lira::keyquality
{
const char* usageText()
{
    return "usage: lira_keyquality [--trace FILE] [--pieces TEXT] [--threads N] [--list]\n"
           "  --trace FILE    write every key result over time, per piece and condition, as CSV\n"
           "  --pieces TEXT   only the pieces whose name contains TEXT (e.g. leaping, minor, \"F# major\")\n"
           "  --threads N     worker threads (default: one per core)\n"
           "  --list          print each piece's make-up and melody, and measure nothing\n";
}

KeyQualityOptions parseOptions (const std::vector<std::string>& arguments)
{
    KeyQualityOptions options;
    // Parsing stops at the first error, so later arguments are not read.
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i)
    {
        const auto& arg = arguments[i];
        // Taken before readCommonOption may advance `i`; it is used only when that returns false,
        // which leaves `i` unchanged.
        const bool hasValue = i + 1 < arguments.size();
        if (tools::readCommonOption (arguments, i, options.help, options.threads, options.error))
            continue;
        // A --trace or --pieces with no value after it falls to the last branch and is reported as
        // unknown or incomplete.
        if (arg == "--list")
            options.list = true;
        else if (arg == "--trace" && hasValue)
            options.traceFile = arguments[++i];
        else if (arg == "--pieces" && hasValue)
            options.pieces = arguments[++i];
        else
            options.error = tools::unknownOption (arg);
    }
    return options;
}
} // namespace lira::keyquality
