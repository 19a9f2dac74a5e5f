/*
 * Prints a table comparing LIRA's pitch shifter with SoundTouch, one row per interval, then two
 * lines on how well the envelope alignment held. Each shifter's figures come from its own grid of
 * per-interval, per-material results, summarised against that shifter's own unison row. The
 * alignment lines read the per-material lag checks made at the unison and the lags measured on the
 * ideal takes across each shift.
 */
#include "ComparisonReport.h"

#include "ReportText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lira::quality
{
namespace
{
    void printShifter (const QualityResults& r, const std::vector<std::vector<MaterialResult>>& grid, size_t interval, double toneDb)
    {
        // The summary's worstPitch indexes a material, so it selects both the grid cell and the
        // material name printed beside it.
        const auto s = summariseInterval (grid, (size_t) r.unisonIndex(), interval);
        const auto& worst = grid[interval][s.worstPitch];
        // Field widths match the column headings printed by printSoundTouchComparison, so the two
        // shifters' blocks line up.
        std::printf ("| %5.1f %5.1f %5.1f %-11s %5s ", s.meanDb, s.worstDb, worst.pitch.offPercent(),
                     r.materials[s.worstPitch].name.c_str(), depthText (toneDb).c_str());
    }

    void printAlignment (const QualityResults& r)
    {
        int checked = 0, widest = 0;
        int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
        double weakest = 1.0;
        for (const auto& a : r.soundTouchAlignment)
        {
            if (! a.checked)
                continue;
            ++checked;
            // Lowest and highest span both methods' lags over every checked material; widest is
            // the largest gap between the two methods on any one material.
            lowest = std::min ({ lowest, a.envelopeLag, a.waveformLag });
            highest = std::max ({ highest, a.envelopeLag, a.waveformLag });
            widest = std::max (widest, std::abs (a.waveformLag - a.envelopeLag));
            weakest = std::min (weakest, a.correlation);
        }
        // With no material checked, the whole line is left out.
        if (checked > 0)
            std::printf ("Alignment check at the unison, on the %d sung materials (a sine matches itself a period later): lags by\n"
                         "envelope and by waveform all within %d to %d samples, at most %d apart; waveform correlation at least %.3f\n",
                         checked, lowest, highest, widest, weakest);

        // Across a shift only the ideal takes have a known lag, 0: how far the envelope method strays there.
        int furthest = 0;
        size_t furthestInterval = 0, furthestMaterial = 0;
        double sum = 0.0;
        for (size_t k = 0; k < r.intervals.size(); ++k)
            for (size_t m = 0; m < r.materials.size(); ++m)
            {
                sum += std::abs (r.idealLag[k][m]);
                // The strict comparison keeps the first of equal magnitudes, and furthest keeps
                // its sign, so the report shows which way the envelope method strayed.
                if (std::abs (r.idealLag[k][m]) > std::abs (furthest))
                {
                    furthest = r.idealLag[k][m];
                    furthestInterval = k;
                    furthestMaterial = m;
                }
            }
        std::printf ("Alignment check across the shift, on the ideal takes (true lag 0): mean |lag| %.0f samples, furthest %+d (%s %s)\n\n",
                     sum / (double) (r.intervals.size() * r.materials.size()), furthest, r.materials[furthestMaterial].name.c_str(),
                     intervalText (r.intervals[furthestInterval]).c_str());
    }
} // namespace

void printSoundTouchComparison (const QualityResults& r)
{
    // Without SoundTouch results there is nothing to compare, so nothing is printed.
    if (! r.hasSoundTouch())
        return;

    std::printf ("LIRA against SoundTouch (mono, library defaults, fed in blocks of 512) on the same %zu materials: level mean and\n"
                 "worst against each shifter's own unison, dB; %%off worst, with its material; AM of the steady 220 Hz tone, dB.\n"
                 "SoundTouch's delay changes with the interval and the material: its output is aligned to its input for every\n"
                 "material and interval by the cross-correlation of their RMS envelopes (32-ms Hann window, 1-ms steps).\n\n",
                 r.materials.size());
    std::printf ("%-8s| %-36s| %-36s| %s\n", "", "LIRA", "SoundTouch", "ideal");
    std::printf ("%-8s| %5s %5s %5s %-11s %5s | %5s %5s %5s %-11s %5s | %5s\n", "interval", "mean", "worst", "%off", "", "AM",
                 "mean", "worst", "%off", "", "AM", "AM");
    // Each row prints LIRA from r.voice, SoundTouch from r.soundTouch and the ideal take's tone
    // modulation, all for the same interval index k.
    for (size_t k = 0; k < r.intervals.size(); ++k)
    {
        std::printf ("%-8s", intervalText (r.intervals[k]).c_str());
        printShifter (r, r.voice, k, r.modulation[k].toneDb);
        printShifter (r, r.soundTouch, k, r.modulation[k].soundTouchToneDb);
        std::printf ("| %5s\n", depthText (r.modulation[k].toneIdealDb).c_str());
    }
    std::printf ("\n");
    printAlignment (r);
}
} // namespace lira::quality
