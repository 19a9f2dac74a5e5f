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
    std::printf ("Timbre: voice 1's timbre control on steady %.0f Hz vowels (no vibrato). pitch: median aubio yin over the\n"
                 "steady middle, cents from the target. envelope moved: semitones against timbre 0 at the same interval, found\n"
                 "as the frequency scaling that best lays the one log-spectrum on the other (levels of harmonics 2 and up to\n"
                 "7 kHz, peaks of a Hann-windowed FFT, linear between harmonics in log frequency, mean level taken out).\n"
                 "0 vs ideal: timbre 0 against a voice sung at the target pitch with the singer's formants.\n\n",
                 timbreNoteHz);

    std::printf ("%-6s %-8s| %-24s| %-24s| %s\n", "", "", "pitch, cents", "envelope moved, st", "0 vs");
    std::printf ("%-6s %-8s|", "vowel", "interval");
    for (float timbre : settings)
        std::printf (" %7s", ("t" + signedText (timbre, "%+.0f")).c_str());
    std::printf (" |");
    for (float timbre : settings)
        std::printf (" %7s", ("t" + signedText (timbre, "%+.0f")).c_str());
    std::printf (" | ideal\n");

    for (const auto& row : rows)
    {
        std::printf ("\"%s\"    %-8s|", test::vowelName (row.vowel), intervalText (row.interval).c_str());
        for (const auto& cell : row.cells)
            std::printf (" %7s", signedText (cell.pitchCents, "%+.1f").c_str());
        std::printf (" |");
        for (const auto& cell : row.cells)
            std::printf (" %7s", signedText (cell.envelopeMoved, "%+.2f").c_str());
        std::printf (" | %+.2f\n", row.neutralAgainstIdeal);
    }
    std::printf ("\n");
}
} // namespace lira::quality
