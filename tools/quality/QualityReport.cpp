/*
 * Prints the text report from measured QualityResults. It shows the steady vowels' H1-H2 balance,
 * a table of level and off-pitch share by family and interval beside the AM figures, and one pass
 * or fail line per interval against fixed targets. An optional per-material detail follows. Levels
 * are always taken against the row that unisonIndex gives. Each pitch allowance rises with the
 * ideal take's own off share on the same frames. Families with no material get no columns.
 */
#include "QualityReport.h"

#include "ReportText.h"

#include "support/Measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace lira::quality
{
namespace
{
    // Target thresholds, in dB and percent of frames, used both in the verdicts and in the printed
    // target text.
    constexpr double levelToleranceDb = 2.0;
    constexpr double offAllowedPercent = 2.0;     // off-pitch frames any material may have
    constexpr double offBeyondIdealPercent = 1.0; // or this many more than the ideal take has
    constexpr double modulationTargetDb = 3.0;

    // Level of one material at one interval, relative to the same material at the unison.
    double levelDb (const QualityResults& r, size_t interval, size_t material)
    {
        return quality::levelDb (r.voice, (size_t) r.unisonIndex(), interval, material);
    }

    /** How many percent of frames the voice may have off pitch on a material: the estimator's own
        misses on the ideal take raise the allowance. */
    double offAllowance (const QualityResults& r, size_t interval, size_t material)
    {
        // An ideal share of 1.5 % gives max (2, 2.5) = 2.5 %; an ideal share of 0.4 % leaves the 2
        // % floor.
        return std::max (offAllowedPercent, r.ideal[interval][material].offPercent() + offBeyondIdealPercent);
    }

    struct FamilySummary
    {
        int count = 0;
        double meanDb = 0.0, worstDb = 0.0; // worst: furthest from 0 dB, with its sign
        PitchScore pitch;
    };

    FamilySummary summarise (const QualityResults& r, size_t interval, Family family)
    {
        FamilySummary s;
        for (size_t m = 0; m < r.materials.size(); ++m)
        {
            if (r.materials[m].family != family)
                continue;
            const double dB = levelDb (r, interval, m);
            s.meanDb += dB;
            // The first material always sets worst, so a family whose levels are all negative
            // reports a negative worst.
            if (s.count == 0 || std::abs (dB) > std::abs (s.worstDb))
                s.worstDb = dB;
            // Pitch scores are summed as frame counts, so a material with more frames weighs more
            // in the family's share.
            s.pitch += r.voice[interval][m].pitch;
            ++s.count;
        }
        // A family with no materials keeps a mean of 0 rather than dividing by zero.
        if (s.count > 0)
            s.meanDb /= s.count;
        return s;
    }

    std::string familyCounted (const QualityResults& r, Family family)
    {
        int count = 0;
        for (const auto& m : r.materials)
            count += m.family == family ? 1 : 0;
        // Gives, for example, "pure tones (3)".
        return std::string (familyTitle (family)) + " (" + std::to_string (count) + ")";
    }

    bool familyPresent (const QualityResults& r, Family family)
    {
        for (const auto& m : r.materials)
            if (m.family == family)
                return true;
        return false;
    }
} // namespace

void printHarmonicBalance (double sampleRate)
{
    std::printf ("H1-H2 of the steady vowels (dB; first harmonic over second, no vibrato)\n");
    std::printf ("  pitch Hz ");
    for (double hz : vowelPitches())
        std::printf ("%7.0f", hz);
    std::printf ("\n");
    for (auto vowel : { test::Vowel::u, test::Vowel::a })
    {
        std::printf ("  \"%s\"      ", test::vowelName (vowel));
        for (double hz : vowelPitches())
        {
            // A fresh unshifted steady take for each cell, measured over its middle.
            const auto take = steadyVowel (vowel, hz, sampleRate);
            const auto [from, to] = steadyMiddle (take, sampleRate);
            const double h1 = test::harmonicLevelDb (take.audio, from, to, hz, 1, sampleRate);
            const double h2 = test::harmonicLevelDb (take.audio, from, to, hz, 2, sampleRate);
            // Both levels are in dB, so the difference is the first harmonic's level over the
            // second's.
            std::printf ("%7.1f", h1 - h2);
        }
        std::printf ("\n");
    }
    std::printf ("\n");
}

void printQualityTable (const QualityResults& r)
{
    std::printf ("Harmony voice quality: one voice in MIDI mode, 48 kHz, block 512, latency %d samples\n", r.latency);
    std::printf ("level: dB against the unison voice on the same material (mean, worst); %%off: frames inside the notes more\n"
                 "than 50 cents from the target or without pitch (aubio yin); AM: max - min of the 5-ms RMS envelope of a\n"
                 "steady note shifted by LIRA, dB, beside an ideal note sung at the target pitch (a sine for the sine)\n\n");

    std::printf ("%-8s", "");
    for (int f = 0; f < numFamilies; ++f)
        if (familyPresent (r, (Family) f))
            std::printf ("| %-21s", familyCounted (r, (Family) f).c_str());
    // Headings for the two AM column pairs, LIRA beside ideal.
    std::printf ("| %-13s| %-13s\n", "AM 220 tone", "AM 220 \"u\"");

    std::printf ("%-8s", "interval");
    for (int f = 0; f < numFamilies; ++f)
        if (familyPresent (r, (Family) f))
            std::printf ("| %6s %6s %6s ", "mean", "worst", "%off");
    std::printf ("| %5s %6s | %5s %6s\n", "LIRA", "ideal", "LIRA", "ideal");

    // The estimator on the unshifted input: it must read the input's own pitch.
    std::printf ("%-8s", "input");
    // Frames are pooled over the family's materials, so each cell is total off frames over total
    // frames rather than a mean of percentages.
    for (int f = 0; f < numFamilies; ++f)
    {
        if (! familyPresent (r, (Family) f))
            continue;
        PitchScore pooled;
        for (size_t m = 0; m < r.materials.size(); ++m)
            if (r.materials[m].family == (Family) f)
                pooled += r.input[m];
        // The input row has no level, so the mean and worst cells stay blank.
        std::printf ("| %6s %6s %6.1f ", "", "", pooled.offPercent());
    }
    std::printf ("|\n");

    for (size_t k = 0; k < r.intervals.size(); ++k)
    {
        std::printf ("%-8s", intervalText (r.intervals[k]).c_str());
        for (int f = 0; f < numFamilies; ++f)
        {
            if (! familyPresent (r, (Family) f))
                continue;
            const auto s = summarise (r, k, (Family) f);
            std::printf ("| %6.1f %6.1f %6.1f ", s.meanDb, s.worstDb, s.pitch.offPercent());
        }
        // Modulation results are indexed by interval, in the same order as r.intervals.
        const auto& am = r.modulation[k];
        std::printf ("| %5s %6s | %5s %6s\n", depthText (am.toneDb).c_str(), depthText (am.toneIdealDb).c_str(),
                     depthText (am.vowelDb).c_str(), depthText (am.vowelIdealDb).c_str());
    }
    std::printf ("\n");
}

void printTargetSummary (const QualityResults& r)
{
    std::printf ("Targets: level within +-%.0f dB of the unison on every material; on every material at most %.0f %% of frames\n"
                 "more than 50 cents off or without pitch, or at most %.0f %% more than the same estimator and frames give on\n"
                 "the ideal take (the notes sung at the target pitch); AM of the steady tone and \"u\" under %.0f dB beyond\n"
                 "what the window gives on the ideal. %%off worst: the material nearest its pitch limit, LIRA / ideal.\n",
                 levelToleranceDb, offAllowedPercent, offBeyondIdealPercent, modulationTargetDb);

    for (size_t k = 0; k < r.intervals.size(); ++k)
    {
        const auto levels = summariseInterval (r.voice, (size_t) r.unisonIndex(), k);
        size_t worstPitch = 0;
        std::string limited;
        for (size_t m = 0; m < r.materials.size(); ++m)
        {
            // Ranks materials by how far their off share exceeds their own allowance. A at 4.0 %
            // off with ideal 3.5 % has excess -0.5, while B at 2.5 % with ideal 0 has excess 0.5,
            // so B is the worst despite fewer off frames.
            const auto excess = [&r, k] (size_t material) { return r.voice[k][material].pitch.offPercent() - offAllowance (r, k, material); };
            if (excess (m) > excess (worstPitch))
                worstPitch = m;

            const double ideal = r.ideal[k][m].offPercent();
            // A material whose ideal take alone exceeds 2 % is listed as limited by the estimator.
            if (ideal > offAllowedPercent)
            {
                char text[64];
                // Comma-separated after the first entry; each entry is a name and its ideal share.
                std::snprintf (text, sizeof (text), "%s%s (ideal %.1f %%)", limited.empty() ? "" : ", ", r.materials[m].name.c_str(), ideal);
                limited += text;
            }
        }
        const double levelWorst = levels.worstDb;
        const double offWorst = r.voice[k][worstPitch].pitch.offPercent();
        const auto& am = r.modulation[k];
        const bool levelOk = std::abs (levelWorst) <= levelToleranceDb;
        // Only the material with the largest excess is checked: if it is within its allowance,
        // every material is.
        const bool pitchOk = offWorst <= offAllowance (r, k, worstPitch);
        // Strictly below the ideal plus 3 dB, for both the tone and the "u" vowel.
        const bool modulationOk = am.toneDb < am.toneIdealDb + modulationTargetDb && am.vowelDb < am.vowelIdealDb + modulationTargetDb;

        // Each failing target adds its own word after "FAIL:".
        std::string verdict = levelOk && pitchOk && modulationOk ? "ok" : "FAIL:";
        if (! levelOk)
            verdict += " level";
        if (! pitchOk)
            verdict += " pitch";
        if (! modulationOk)
            verdict += " AM";

        std::printf ("%4s  %-18s level worst %+5.1f dB (%s), %%off worst %4.1f / %4.1f %% (%s), AM tone %s (ideal %s), \"u\" %s (ideal %s)\n",
                     intervalText (r.intervals[k]).c_str(), verdict.c_str(), levelWorst, r.materials[levels.worstLevel].name.c_str(),
                     offWorst, r.ideal[k][worstPitch].offPercent(), r.materials[worstPitch].name.c_str(), depthText (am.toneDb).c_str(),
                     depthText (am.toneIdealDb).c_str(), depthText (am.vowelDb).c_str(), depthText (am.vowelIdealDb).c_str());
        if (! limited.empty())
            std::printf ("      limited by the estimator: %s\n", limited.c_str());
    }
    std::printf ("\n");
}

void printMaterialDetail (const QualityResults& r)
{
    // Prints a title, then one column heading per interval.
    const auto header = [&r] (const char* title)
    {
        std::printf ("%s\n%-12s", title, "material");
        for (int interval : r.intervals)
            std::printf ("%6s", intervalText (interval).c_str());
        std::printf ("\n");
    };

    header ("Level against the unison, dB");
    for (size_t m = 0; m < r.materials.size(); ++m)
    {
        std::printf ("%-12s", r.materials[m].name.c_str());
        for (size_t k = 0; k < r.intervals.size(); ++k)
            std::printf ("%6.1f", levelDb (r, k, m));
        std::printf ("\n");
    }
    std::printf ("\n");

    std::printf ("Frames more than 50 cents off or without pitch, %%, LIRA/ideal (ideal: the same notes sung at the target\n"
                 "pitch, same estimator and frames; input: the unshifted input)\n%-12s", "material");
    for (int interval : r.intervals)
        std::printf (" %-9s", intervalText (interval).c_str());
    std::printf ("\n");
    for (size_t m = 0; m < r.materials.size(); ++m)
    {
        std::printf ("%-12s", r.materials[m].name.c_str());
        for (size_t k = 0; k < r.intervals.size(); ++k)
        {
            char cell[32];
            // Each cell reads voice share / ideal share for that interval.
            std::snprintf (cell, sizeof (cell), "%.1f/%.1f", r.voice[k][m].pitch.offPercent(), r.ideal[k][m].offPercent());
            std::printf (" %-9s", cell);
        }
        // The input share, with its frame count, ends each material's row.
        std::printf ("   input %.1f (%d frames)\n", r.input[m].offPercent(), r.input[m].frames);
    }
    std::printf ("\n");
}
} // namespace lira::quality
