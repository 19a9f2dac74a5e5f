/*
 * Entry point of lira_quality. It parses the options and keeps the materials the filters name. It
 * then prints the vowels' harmonic balance, the quality table, the target verdicts, the SoundTouch
 * comparison and the timbre table, in that order, with the per-material detail last when asked
 * for. One rig pool serves both the quality and the timbre runs.
 */
#include "ComparisonReport.h"
#include "Materials.h"
#include "QualityOptions.h"
#include "QualityReport.h"
#include "QualityRun.h"
#include "RigPool.h"
#include "TimbreReport.h"
#include "TimbreRun.h"
#include "tools/common/ToolOptions.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace lira::quality;

namespace
{
bool wanted (const Material& material, const std::vector<std::string>& filters)
{
    // An empty filter list keeps every material. Otherwise any filter equal to the name or the
    // family key keeps it, so "u" keeps every "u" vowel and "u220" keeps only that one.
    return filters.empty()
           || std::any_of (filters.begin(), filters.end(), [&material] (const std::string& f)
                           { return f == material.name || f == familyKey (material.family); });
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (std::vector<std::string> (argv + 1, argv + argc));
    // Help or a parse error ends the run here, with the code the shared helper returns.
    if (const auto exitCode = lira::tools::exitForOptions ("lira_quality", options.help, options.error, usageText()))
        return *exitCode;

    juce::ScopedJuceInitialiser_GUI framework; // the parameter tree needs a message manager
    const double sampleRate = 48000.0;
    const auto started = std::chrono::steady_clock::now();

    std::vector<Material> materials;
    // The materials are built once and moved, so only the wanted ones are kept.
    for (auto& m : allMaterials (sampleRate))
        if (wanted (m, options.materials))
            materials.push_back (std::move (m));
    if (materials.empty())
    {
        std::fprintf (stderr, "lira_quality: no material matches --materials\n");
        // Exit code 2 when the filters leave nothing to measure.
        return 2;
    }

    printHarmonicBalance (sampleRate);
    RigPool rigs (options.threads); // built here, on the message thread; the workers only render
    const auto results = measureQuality (rigs, std::move (materials), options.intervals, options.soundTouch);
    printQualityTable (results);
    printTargetSummary (results);
    printSoundTouchComparison (results);
    printTimbreTable (measureTimbre (rigs));
    if (options.detail)
        printMaterialDetail (results);

    // Wall time of the whole run, printed last.
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::printf ("(%.0f s)\n", seconds);
    return 0;
}
