#pragma once

#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace lira
{
/** The body of a post-build step that rewrites the one TTL file named on its command line: reads it whole, hands the
    text to `rewrite` and writes the result back where it differs. `rewrite` returns nothing, having said why on the
    error stream, when it cannot make sense of the text. Returns the step's exit status. */
inline int rewriteTtlFile (int argc, char** argv, const std::function<std::optional<std::string> (const std::string&)>& rewrite)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " path/to/dsp.ttl\n";
        return 2;
    }
    std::string text;
    {
        std::ifstream in (argv[1], std::ios::binary);
        if (! in)
        {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }

    const auto rewritten = rewrite (text);
    if (! rewritten)
        return 1;
    if (*rewritten == text)
        return 0;
    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out << *rewritten;
    return out ? 0 : 1;
}
} // namespace lira
