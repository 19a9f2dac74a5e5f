#pragma once

#include <string>
#include <vector>

namespace lira::chordfollow
{
struct FollowOptions
{
    bool help = false;
    int threads = 0;
    int seed = 1;       // the material changes with it; the same seed gives the same table
    bool quick = false; // a third of the material, for a first look
    std::string trace;  // a kind of material whose chords are printed one by one, with what was shown
    bool onlyFlips = false; // ...only those with a flip
    std::string soundfont;  // a .sf2 file: the takes are played on its General MIDI guitars and pianos
    std::string error;
};

const char* usageText();
FollowOptions parseOptions (const std::vector<std::string>& arguments);
} // namespace lira::chordfollow
