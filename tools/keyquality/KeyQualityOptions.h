#pragma once

#include <string>
#include <vector>

namespace lira::keyquality
{
struct KeyQualityOptions
{
    std::string traceFile; // where to write every result over time as CSV; empty = nowhere
    std::string pieces;    // only pieces whose name contains this; empty = all
    int threads = 0;       // 0 = one per core
    bool list = false;     // print every piece's make-up and melody instead of measuring
    bool help = false;
    std::string error;
};

KeyQualityOptions parseOptions (const std::vector<std::string>& arguments);

const char* usageText();
} // namespace lira::keyquality
