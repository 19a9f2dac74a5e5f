/*
 * Formats intervals and envelope depths for the reports, and reduces a grid of results to dB
 * levels against the unison and a per-interval summary.
 */
#include "ReportText.h"

#include <cmath>
#include <cstdio>

#include "support/Measure.h"

namespace lira::quality
{
std::string intervalText (int interval)
{
    char text[16];
    // Only positive intervals get a "+" sign; zero prints as "0".
    std::snprintf (text, sizeof (text), interval > 0 ? "+%d" : "%d", interval);
    return text;
}

std::string depthText (double dB)
{
    char text[16];
    if (dB >= test::maxEnvelopeDepthDb)
        std::snprintf (text, sizeof (text), ">%.0f", test::maxEnvelopeDepthDb);
    else
        std::snprintf (text, sizeof (text), "%.1f", dB);
    return text;
}

double levelDb (const std::vector<std::vector<MaterialResult>>& grid, size_t unison, size_t interval, size_t material)
{
    const double reference = grid[unison][material].rms;
    const double shifted = grid[interval][material].rms;
    // Each rms is floored at 1e-12 to keep the log finite on silence. For example, 0.5 against 1.0
    // gives about -6.02 dB.
    return 20.0 * std::log10 (std::max (shifted, 1e-12) / std::max (reference, 1e-12));
}

IntervalSummary summariseInterval (const std::vector<std::vector<MaterialResult>>& grid, size_t unison, size_t interval)
{
    IntervalSummary s;
    const auto& row = grid[interval];
    for (size_t m = 0; m < row.size(); ++m)
    {
        const double dB = levelDb (grid, unison, interval, m);
        s.meanDb += dB;
        // worstLevel starts at material 0; on a tie the earlier material is kept.
        if (std::abs (dB) > std::abs (levelDb (grid, unison, interval, s.worstLevel)))
            s.worstLevel = m;
        if (row[m].pitch.offPercent() > row[s.worstPitch].pitch.offPercent())
            s.worstPitch = m;
    }
    // An empty row leaves the mean at 0 and reports 0 dB as the worst level.
    if (! row.empty())
        s.meanDb /= (double) row.size();
    s.worstDb = row.empty() ? 0.0 : levelDb (grid, unison, interval, s.worstLevel);
    return s;
}
} // namespace lira::quality
