/*
 * Parses lira_quality's command line into QualityOptions, starting from the standard intervals and
 * every material. It also holds the usage text and the default interval list. Options shared by
 * the tools go to readCommonOption first. The first error stops parsing and is left in the result
 * for the caller.
 */
#include "QualityOptions.h"

#include "tools/common/ToolOptions.h"

#include <sstream>

namespace lira::quality
{
namespace
{
    std::vector<std::string> splitOnCommas (const std::string& text)
    {
        std::vector<std::string> parts;
        std::stringstream stream (text);
        std::string part;
        // Empty pieces are dropped, so "7,,12" and a trailing comma give just 7 and 12.
        while (std::getline (stream, part, ','))
            if (! part.empty())
                parts.push_back (part);
        return parts;
    }
} // namespace

const std::vector<int>& standardIntervals()
{
    // Built once on first use and returned by reference.
    static const std::vector<int> intervals { -24, -12, -9, -8, -7, -5, -4, -3, 0, 3, 4, 5, 7, 8, 9, 12, 24 };
    return intervals;
}

const char* usageText()
{
    return "usage: lira_quality [--intervals LIST] [--materials LIST] [--threads N] [--detail] [--no-soundtouch]\n"
           "  --intervals -12,7,12   semitone intervals to measure (default: all of the harmony step table's)\n"
           "  --materials u,tone220  families (u, a, other, tones, melody) or material names (u100, a450, o330,\n"
           "                         e200, i520, tone110, melody-low, ...); default: all\n"
           "  --threads N            worker threads (default: one per core)\n"
           "  --detail               also print level and off-pitch frames (beside the ideal take's) for every material\n"
           "  --no-soundtouch        skip the comparison with SoundTouch (a quicker run)\n";
}

QualityOptions parseOptions (const std::vector<std::string>& arguments)
{
    QualityOptions options;
    options.intervals = standardIntervals();

    // The loop ends as soon as any error is recorded.
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i)
    {
        const auto& arg = arguments[i];
        // An option that needs a value but comes last falls through to the unknown-option branch.
        const bool hasValue = i + 1 < arguments.size();
        // An argument the shared reader claims is not looked at here.
        if (tools::readCommonOption (arguments, i, options.help, options.threads, options.error))
            continue;
        if (arg == "--detail")
            options.detail = true;
        else if (arg == "--no-soundtouch")
            options.soundTouch = false;
        else if (arg == "--intervals" && hasValue)
        {
            // A given list replaces the defaults rather than adding to them; "--intervals ,"
            // leaves the list empty.
            options.intervals.clear();
            for (const auto& part : splitOnCommas (arguments[++i]))
            {
                int semitones = 0;
                // Rejects anything not a whole number, or outside -36 to 36.
                if (! tools::parseWholeNumber (part, semitones) || semitones < -36 || semitones > 36)
                {
                    options.error = "--intervals takes whole semitones from -36 to 36, not '" + part + "'";
                    // Returns at once, with the intervals read so far and the error set.
                    return options;
                }
                options.intervals.push_back (semitones);
            }
        }
        else if (arg == "--materials" && hasValue)
            options.materials = splitOnCommas (arguments[++i]);
        else
            options.error = tools::unknownOption (arg);
    }
    return options;
}
} // namespace lira::quality
