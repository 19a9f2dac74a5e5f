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

KeyQualityOptions parseOptions (int argc, const char* const* argv)
{
    KeyQualityOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--list")
            options.list = true;
        else if (arg == "--trace" && hasValue)
            options.traceFile = argv[++i];
        else if (arg == "--pieces" && hasValue)
            options.pieces = argv[++i];
        else if (arg == "--threads" && hasValue)
        {
            options.error = tools::parseThreads (argv[++i], options.threads);
            if (! options.error.empty())
                return options;
        }
        else
        {
            options.error = "unknown or incomplete option '" + arg + "'";
            return options;
        }
    }
    return options;
}
} // namespace lira::keyquality
