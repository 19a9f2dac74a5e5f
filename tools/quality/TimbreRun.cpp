/*
 * Renders steady vowels through LIRA at several intervals and timbre settings on the worker pool,
 * then analyses each output on the calling thread. For each output it finds the median pitch and a
 * harmonic spectral envelope. Envelopes are compared against the neutral setting and against ideal
 * vowels with their formants moved by exactly the setting.
 */
#include "TimbreRun.h"

#include "FramePitch.h"
#include "Materials.h"
#include "support/FormantEnvelope.h"
#include "support/Measure.h"

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    constexpr double sampleRate = HarmonyVoiceRig::sampleRate;
    const int timbreIntervals[] { -12, -7, 0, 7, 12 };

    /** The median of the pitches the estimator finds on frames wholly inside [from, to), in cents
        from the target; frames without pitch are left out. */
    double medianCents (const std::vector<float>& signal, int from, int to, double targetHz)
    {
        const FramePitch tracker (sampleRate, targetHz);
        const auto inside = [&] (int bufferStart)
        {
            // A frame counts only if every sample it reads lies in [from, to).
            const auto [first, pastLast] = tracker.samplesUsed ({ bufferStart, 0.0 }, sampleRate / targetHz);
            return first >= from && pastLast <= to;
        };
        std::vector<double> cents;
        for (const auto& frame : tracker.track (signal, inside))
            if (frame.hz > 0.0)
                cents.push_back (test::centsBetween (frame.hz, targetHz));
        if (cents.empty())
            return std::nan ("");
        // For an even count the upper middle value is taken; with 4 values that is index 2.
        std::nth_element (cents.begin(), cents.begin() + (long) cents.size() / 2, cents.end());
        return cents[cents.size() / 2];
    }
} // namespace

const std::vector<float>& timbreSettings()
{
    static const std::vector<float> settings { -6.0f, 0.0f, 6.0f };
    return settings;
}

std::vector<TimbreRow> measureTimbre (RigPool& rigs)
{
    const auto& settings = timbreSettings();
    // With the settings {-6, 0, +6}, the neutral index is 1.
    const auto neutral = (size_t) (std::find (settings.begin(), settings.end(), 0.0f) - settings.begin());
    const int latency = rigs.front().latency();

    std::vector<TimbreRow> rows;
    std::vector<test::SungTake> takes;
    // Two vowels times five intervals give 10 rows, and takes is filled in parallel so takes[r]
    // belongs to rows[r].
    for (auto vowel : { test::Vowel::a, test::Vowel::u })
        for (int interval : timbreIntervals)
        {
            rows.push_back ({ vowel, interval, std::vector<TimbreCell> (settings.size()), 0.0 });
            takes.push_back (steadyVowel (vowel, timbreNoteHz, sampleRate));
        }

    // Render on the workers; the analysis is light and runs here.
    std::vector<std::vector<std::vector<float>>> outputs (rows.size(), std::vector<std::vector<float>> (settings.size()));
    std::vector<RigPool::Job> jobs;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t t = 0; t < settings.size(); ++t)
            jobs.push_back ([&, r, t] (HarmonyVoiceRig& rig) { outputs[r][t] = rig.render (takes[r], rows[r].interval, settings[t]); });
    rigs.run (jobs);

    for (size_t r = 0; r < rows.size(); ++r)
    {
        auto& row = rows[r];
        // For example, at +7 the target is 220 × 1.498 ≈ 329.6 Hz.
        const double targetHz = timbreNoteHz * std::pow (2.0, row.interval / 12.0);
        const auto [from, to] = steadyMiddle (takes[r], sampleRate);

        std::vector<test::HarmonicEnvelope> voice, ideal;
        for (size_t t = 0; t < settings.size(); ++t)
        {
            // LIRA's output is read over the steady middle moved by the latency. The ideal below
            // has no latency, so it uses the window unmoved.
            row.cells[t].pitchCents = medianCents (outputs[r][t], from + latency, to + latency, targetHz);
            voice.push_back (test::harmonicEnvelope (outputs[r][t], from + latency, to + latency, targetHz, sampleRate));
            const auto idealTake = steadyVowel (row.vowel, targetHz, sampleRate, settings[t]);
            ideal.push_back (test::harmonicEnvelope (idealTake.audio, from, to, targetHz, sampleRate));
        }
        for (size_t t = 0; t < settings.size(); ++t)
        {
            auto& cell = row.cells[t];
            // Each cell is compared with the neutral envelope, so the neutral cell compares an
            // envelope with itself.
            cell.envelopeMoved = test::envelopeShiftSemitones (voice[t], voice[neutral]);
            cell.idealMoved = test::envelopeShiftSemitones (ideal[t], ideal[neutral]);
        }
        // This compares the neutral output with the neutral ideal vowel sung at the target pitch.
        row.neutralAgainstIdeal = test::envelopeShiftSemitones (voice[neutral], ideal[neutral]);
    }
    return rows;
}
} // namespace lira::quality
