/*
 * Prints the timbre measurements as a fixed-width table. It has a pitch column for every timbre
 * setting, and envelope-shift columns that leave out the neutral setting, followed by the neutral
 * output against the ideal.
 */
#include "TimbreReport.h"

#include "ReportText.h"

#include <cmath>
#include <cstdio>

namespace lira::quality
{
namespace
{
    std::string signedText (double value, const char* format)
    {
        // A NaN is printed as "--"; medianCents returns one when no frame had a pitch.
        if (std::isnan (value))
            return "--";
        char text[16];
        std::snprintf (text, sizeof (text), format, value);
        return text;
    }
} // namespace

void printTimbreTable (const std::vector<TimbreRow>& rows)
{
    const auto& settings = timbreSettings();
    std::printf ("Timbre: voice 1's timbre control on steady %.0f Hz vowels (no vibrato), at timbre -6, 0 and +6 semitones.\n"
                 "pitch: median aubio yin over the steady middle, cents from the target. moved: how far the spectral envelope\n"
                 "moved against timbre 0 at the same interval, semitones: the frequency scaling that best lays one log-spectrum\n"
                 "on the other (levels of harmonics 2 and up to 7 kHz from a Hann-windowed FFT, straight lines between them in\n"
                 "log frequency, mean level taken out, least squares). ideal moved: the same on the vowel sung at the target\n"
                 "pitch with its formants moved by exactly the setting, what the method reads when the answer is the setting.\n"
                 "0 vs ideal: timbre 0 against the vowel sung at the target pitch; 0 when the formants stay where they were.\n\n",
                 timbreNoteHz);

    // The neutral column is left out of the moved sections because the neutral setting measured
    // against itself is always 0.
    const auto headings = [&settings] (bool withNeutral)
    {
        for (float timbre : settings)
            if (withNeutral || timbre != 0.0f)
                std::printf (" %6s", signedText (timbre, "%+.0f").c_str());
    };
    // The first header line labels the sections. Its widths line up with the column headings
    // printed below it.
    std::printf ("%-6s %-8s| %-21s| %-14s| %-14s| %s\n", "", "", "pitch, cents", "moved, st", "ideal moved", "0 vs");
    std::printf ("%-6s %-8s|", "vowel", "interval");
    headings (true);
    std::printf (" |");
    headings (false);
    std::printf (" |");
    headings (false);
    std::printf (" | ideal\n");

    for (const auto& row : rows)
    {
        std::printf ("\"%s\"    %-8s|", test::vowelName (row.vowel), intervalText (row.interval).c_str());
        for (const auto& cell : row.cells)
            std::printf (" %6s", signedText (cell.pitchCents, "%+.1f").c_str());
        std::printf (" |");
        // The neutral setting is skipped here as well, so the values stay under the headings
        // printed without it.
        for (size_t t = 0; t < settings.size(); ++t)
            if (settings[t] != 0.0f)
                std::printf (" %6s", signedText (row.cells[t].envelopeMoved, "%+.2f").c_str());
        std::printf (" |");
        for (size_t t = 0; t < settings.size(); ++t)
            if (settings[t] != 0.0f)
                std::printf (" %6s", signedText (row.cells[t].idealMoved, "%+.2f").c_str());
        std::printf (" | %s\n", signedText (row.neutralAgainstIdeal, "%+.2f").c_str());
    }
    std::printf ("\n");
}
} // namespace lira::quality
