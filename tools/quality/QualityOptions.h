#pragma once

#include <string>
#include <vector>

namespace lira::quality
{
struct QualityOptions
{
    std::vector<int> intervals;        // semitones; the unison is always measured as the level reference
    std::vector<std::string> materials; // family keys or material names; empty = all
    int threads = 0;                    // 0 = one per core
    bool detail = false;                // also print level and pitch per material
    bool soundTouch = true;             // also run SoundTouch on the same materials, to compare
    bool help = false;
    std::string error;
};

/** The harmony step table's thirds, fourths, fifths, sixths and octaves, both ways, and two octaves. */
const std::vector<int>& standardIntervals();

QualityOptions parseOptions (const std::vector<std::string>& arguments);

const char* usageText();
} // namespace lira::quality
