#include "QualityReport.h"

#include "support/Measure.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace lira::quality
{
namespace
{
    constexpr double levelToleranceDb = 2.0;
    constexpr double inTuneTargetPercent = 98.0;
    constexpr double modulationTargetDb = 3.0;

    double levelDb (const QualityResults& r, size_t interval, size_t material)
    {
        const double unison = r.voice[(size_t) r.unisonIndex()][material].rms;
        const double shifted = r.voice[interval][material].rms;
        return 20.0 * std::log10 (std::max (shifted, 1e-12) / std::max (unison, 1e-12));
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
            if (s.count == 0 || std::abs (dB) > std::abs (s.worstDb))
                s.worstDb = dB;
            s.pitch += r.voice[interval][m].pitch;
            ++s.count;
        }
        if (s.count > 0)
            s.meanDb /= s.count;
        return s;
    }

    std::string intervalText (int interval)
    {
        char text[16];
        std::snprintf (text, sizeof (text), interval > 0 ? "+%d" : "%d", interval);
        return text;
    }

    /** An envelope depth; at the cap the window met silence. */
    std::string depthText (double dB)
    {
        char text[16];
        if (dB >= maxEnvelopeDepthDb)
            std::snprintf (text, sizeof (text), ">%.0f", maxEnvelopeDepthDb);
        else
            std::snprintf (text, sizeof (text), "%.1f", dB);
        return text;
    }

    std::string familyCounted (const QualityResults& r, Family family)
    {
        int count = 0;
        for (const auto& m : r.materials)
            count += m.family == family ? 1 : 0;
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
            const auto take = steadyVowel (vowel, hz, sampleRate);
            const auto [from, to] = steadyMiddle (take, sampleRate);
            const double h1 = test::harmonicLevelDb (take.audio, from, to, hz, 1, sampleRate);
            const double h2 = test::harmonicLevelDb (take.audio, from, to, hz, 2, sampleRate);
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
    std::printf ("| %-13s| %-13s\n", "AM 220 tone", "AM 220 \"u\"");

    std::printf ("%-8s", "interval");
    for (int f = 0; f < numFamilies; ++f)
        if (familyPresent (r, (Family) f))
            std::printf ("| %6s %6s %6s ", "mean", "worst", "%off");
    std::printf ("| %5s %6s | %5s %6s\n", "LIRA", "ideal", "LIRA", "ideal");

    // The estimator on the unshifted input: it must read the input's own pitch.
    std::printf ("%-8s", "input");
    for (int f = 0; f < numFamilies; ++f)
    {
        if (! familyPresent (r, (Family) f))
            continue;
        PitchScore pooled;
        for (size_t m = 0; m < r.materials.size(); ++m)
            if (r.materials[m].family == (Family) f)
                pooled += r.input[m];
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
        const auto& am = r.modulation[k];
        std::printf ("| %5s %6s | %5s %6s\n", depthText (am.toneDb).c_str(), depthText (am.toneIdealDb).c_str(),
                     depthText (am.vowelDb).c_str(), depthText (am.vowelIdealDb).c_str());
    }
    std::printf ("\n");
}

void printTargetSummary (const QualityResults& r)
{
    std::printf ("Targets: level within +-%.0f dB of the unison on every material; at least %.0f %% of frames within 50 cents\n"
                 "on every material; AM of the steady tone and \"u\" under %.0f dB beyond what the window gives on the ideal\n",
                 levelToleranceDb, inTuneTargetPercent, modulationTargetDb);

    for (size_t k = 0; k < r.intervals.size(); ++k)
    {
        size_t worstLevel = 0, worstPitch = 0;
        for (size_t m = 0; m < r.materials.size(); ++m)
        {
            if (std::abs (levelDb (r, k, m)) > std::abs (levelDb (r, k, worstLevel)))
                worstLevel = m;
            if (r.voice[k][m].pitch.offPercent() > r.voice[k][worstPitch].pitch.offPercent())
                worstPitch = m;
        }
        const double levelWorst = levelDb (r, k, worstLevel);
        const double inTuneWorst = 100.0 - r.voice[k][worstPitch].pitch.offPercent();
        const auto& am = r.modulation[k];
        const bool levelOk = std::abs (levelWorst) <= levelToleranceDb;
        const bool pitchOk = inTuneWorst >= inTuneTargetPercent;
        const bool modulationOk = am.toneDb < am.toneIdealDb + modulationTargetDb && am.vowelDb < am.vowelIdealDb + modulationTargetDb;

        std::string verdict = levelOk && pitchOk && modulationOk ? "ok" : "FAIL:";
        if (! levelOk)
            verdict += " level";
        if (! pitchOk)
            verdict += " pitch";
        if (! modulationOk)
            verdict += " AM";

        std::printf ("%4s  %-22s level worst %+6.1f dB (%s), in tune worst %5.1f %% (%s), AM tone %s (ideal %s), \"u\" %s (ideal %s)\n",
                     intervalText (r.intervals[k]).c_str(), verdict.c_str(), levelWorst, r.materials[worstLevel].name.c_str(),
                     inTuneWorst, r.materials[worstPitch].name.c_str(), depthText (am.toneDb).c_str(),
                     depthText (am.toneIdealDb).c_str(), depthText (am.vowelDb).c_str(), depthText (am.vowelIdealDb).c_str());
    }
    std::printf ("\n");
}

void printMaterialDetail (const QualityResults& r)
{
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

    header ("Frames more than 50 cents off or without pitch, % (input: the unshifted input)");
    for (size_t m = 0; m < r.materials.size(); ++m)
    {
        std::printf ("%-12s", r.materials[m].name.c_str());
        for (size_t k = 0; k < r.intervals.size(); ++k)
            std::printf ("%6.1f", r.voice[k][m].pitch.offPercent());
        std::printf ("   input %.1f (%d frames)\n", r.input[m].offPercent(), r.input[m].frames);
    }
    std::printf ("\n");
}
} // namespace lira::quality
