/*
 * Parses the chord-follow tool's arguments into FollowOptions and holds its usage text.
 * parseOptions scans left to right and offers each argument first to the shared option reader,
 * then to its own options. It stops at the first error, whose message it leaves in options.error.
 * The caller reads help and error before using the other fields.
 */
#include "FollowOptions.h"

#include "tools/common/ToolOptions.h"

#include <fstream>

namespace lira::chordfollow
{
const char* usageText()
{
    return "usage: lira_chord_follow [--seed N] [--quick] [--threads N] [--trace strum|arpeggio|piano [--flips]]\n"
           "                         [--soundfont FILE.sf2]\n"
           "  --seed N      generate other material (default 1)\n"
           "  --quick       a third of the material\n"
           "  --threads N   worker threads (default: one per core)\n"
           "  --trace KIND  also print each chord of that material: its notes as struck and the chords shown\n"
           "  --flips       trace only the chords with a flip\n"
           "  --soundfont FILE.sf2\n"
           "                play the same notes on that soundfont's guitars (nylon, steel, clean electric) and\n"
           "                pianos (acoustic, electric) through fluidsynth, in turn from take to take, in place\n"
           "                of the built-in string and piano synthesis (for example\n"
           "                /usr/share/sounds/sf2/FluidR3_GM.sf2 from fluid-soundfont-gm)\n";
}

FollowOptions parseOptions (const std::vector<std::string>& arguments)
{
    FollowOptions options;
    // The loop ends at the first error, so the message names the first problem found.
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i)
    {
        const auto& arg = arguments[i];
        // The shared options, help and thread count, are read here; when this returns true the
        // argument is done.
        if (tools::readCommonOption (arguments, i, options.help, options.threads, options.error))
            continue;
        if (arg == "--quick")
            options.quick = true;
        else if (arg == "--seed" && i + 1 < arguments.size())
        {
            // ++i consumes the value so it is not read as an option.
            if (! tools::parseWholeNumber (arguments[++i], options.seed) || options.seed < 0)
                options.error = "--seed needs a whole number from 0 up";
        }
        else if (arg == "--soundfont" && i + 1 < arguments.size())
        {
            options.soundfont = arguments[++i];
            // Only checks that the file opens; a bad soundfont still surfaces later, as a take's
            // error.
            if (! std::ifstream (options.soundfont).good())
                options.error = "cannot read the soundfont " + options.soundfont;
        }
        else if (arg == "--flips")
            options.onlyFlips = true;
        else if (arg == "--trace" && i + 1 < arguments.size())
        {
            // Given twice, the last --trace wins; --flips without --trace is accepted.
            options.trace = arguments[++i];
            if (options.trace != "strum" && options.trace != "arpeggio" && options.trace != "piano")
                options.error = "--trace needs strum, arpeggio or piano";
        }
        else
            options.error = tools::unknownOption (arg);
    }
    return options;
}
} // namespace lira::chordfollow
