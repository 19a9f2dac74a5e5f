/*
 * Measures how LIRA, and optionally SoundTouch, shift each test material at each interval, and
 * scores every output for level and pitch against an ideal take sung at the target pitch.
 * measureQuality first sizes every result grid, then queues independent jobs on the rig pool.
 * There are per-material jobs for each shifter, one modulation job per interval and one
 * input-scoring job per material. Each job writes only its own cells, so the jobs need no locking.
 * The helpers share one pattern: find the steady stretches of a take, move them by a lag or
 * latency, and measure the output there.
 */
#include "QualityRun.h"

#include "EnvelopeLag.h"
#include "FramePitch.h"
#include "SoundTouchShifter.h"

#include "support/Measure.h"

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    constexpr double sampleRate = HarmonyVoiceRig::sampleRate;

    /** SoundTouch's output moves against its input by tens of milliseconds, differently at every
        interval; the search reaches well beyond that. */
    constexpr int maxSoundTouchLag = (int) (0.15 * sampleRate);

    // Equal-tempered frequency ratio: +7 gives 2^(7/12) ≈ 1.498, and -12 gives 0.5.
    double ratioOf (int interval) { return std::pow (2.0, interval / 12.0); }

    double lowestPitch (const test::SungTake& take)
    {
        // The value stays at 1e9 when the take has no voiced frame.
        float lowest = 1.0e9f;
        for (float hz : take.pitchHz)
            if (hz > 0.0f)
                lowest = std::min (lowest, hz);
        return lowest;
    }

    PitchScore scoreTake (const std::vector<float>& signal, const test::SungTake& take, int latency, double ratio)
    {
        // The tracker's lowest pitch is the take's lowest voiced pitch moved by the ratio, so its
        // search range covers the shifted notes.
        const FramePitch tracker (sampleRate, lowestPitch (take) * ratio);
        return scorePitch (tracker, signal, take, steadyStretches (take, sampleRate), latency, ratio, sampleRate);
    }

    MaterialResult scoreOutput (const std::vector<float>& output, const test::SungTake& take, int lag, double ratio)
    {
        // Both the level and the pitch are read over the same steady stretches, moved by the
        // output's lag.
        return { rmsOver (output, steadyStretches (take, sampleRate), lag), scoreTake (output, take, lag, ratio), lag };
    }

    /** The ideal take, delayed as LIRA's output is, so the estimator's frames fall on the same samples. */
    PitchScore scoreIdeal (std::vector<float> ideal, const test::SungTake& take, int latency, double ratio)
    {
        // Leading zeros make the ideal take start at the same offset as LIRA's output, so the same
        // latency applies to both.
        ideal.insert (ideal.begin(), (size_t) latency, 0.0f);
        return scoreTake (ideal, take, latency, ratio);
    }

    double envelopeDepth (const std::vector<float>& signal, const test::SungTake& take, int latency)
    {
        const auto [from, to] = steadyMiddle (take, sampleRate);
        // The envelope window is converted from seconds to a rounded sample count.
        return test::envelopeDepthDb (signal, from + latency, to + latency, (int) std::lround (envelopeWindowSeconds * sampleRate));
    }

    std::vector<float> soundTouchOutput (const test::SungTake& take, int interval)
    {
        return shiftWithSoundTouch (take.audio, interval, sampleRate, HarmonyVoiceRig::blockSize);
    }

    AlignmentCheck checkAlignment (const std::vector<float>& unisonOutput, const test::SungTake& take, int lag)
    {
        const auto stretches = steadyStretches (take, sampleRate);
        // The waveform search reaches 12 ms either side of the envelope lag.
        const int reach = (int) (0.012 * sampleRate);
        // The compared span runs from a reach past the first steady stretch to a reach before the
        // last, clipped to the output length, so it stays in the steady notes at every candidate
        // lag.
        const auto match = test::bestLag (unisonOutput, take.audio, lag - reach, lag + reach, stretches.front().from + lag + reach,
                                          std::min ((int) unisonOutput.size(), stretches.back().to + lag - reach));
        // Only this path sets checked; materials that skip the check keep the default false.
        return { true, lag, match.lag, match.correlation };
    }
} // namespace

int QualityResults::unisonIndex() const
{
    // If no interval is 0 this returns intervals.size(); measureQuality always adds the unison, so
    // its results have one.
    return (int) (std::find (intervals.begin(), intervals.end(), 0) - intervals.begin());
}

QualityResults measureQuality (RigPool& rigs, std::vector<Material> materials, std::vector<int> intervals, bool withSoundTouch)
{
    QualityResults results;
    // The unison is added because every level is read against it. Sorting and deduplicating then
    // turn {7, -5, 7} into {-5, 0, 7}.
    if (std::find (intervals.begin(), intervals.end(), 0) == intervals.end())
        intervals.push_back (0);
    std::sort (intervals.begin(), intervals.end());
    intervals.erase (std::unique (intervals.begin(), intervals.end()), intervals.end());
    results.intervals = intervals;
    results.materials = std::move (materials);

    const size_t numIntervals = results.intervals.size(), numMaterials = results.materials.size();
    // Every grid is sized before any job runs, so concurrent jobs only assign existing cells and
    // never reallocate shared vectors.
    results.voice.assign (numIntervals, std::vector<MaterialResult> (numMaterials));
    results.ideal.assign (numIntervals, std::vector<PitchScore> (numMaterials));
    if (withSoundTouch)
    {
        results.soundTouch.assign (numIntervals, std::vector<MaterialResult> (numMaterials));
        results.soundTouchAlignment.assign (numMaterials, {});
        results.idealLag.assign (numIntervals, std::vector<int> (numMaterials));
    }
    results.modulation.assign (numIntervals, {});
    results.input.assign (numMaterials, {});
    // The latency is taken from the first rig, since every rig reports the same one.
    results.latency = rigs.front().latency();
    const int latency = results.latency;
    const size_t unison = (size_t) results.unisonIndex();

    const auto steadyTone = steadySine (modulationHz, sampleRate);
    const auto steadyU = steadyVowel (test::Vowel::u, modulationHz, sampleRate);

    std::vector<RigPool::Job> jobs;
    for (size_t k = 0; k < numIntervals; ++k)
    {
        const int interval = results.intervals[k];
        const double ratio = ratioOf (interval);
        for (size_t m = 0; m < numMaterials; ++m)
        {
            // The lambda captures results by reference; it writes only its own [k][m] cells, so
            // parallel jobs do not touch the same data.
            jobs.push_back ([&, k, m, interval, ratio, withSoundTouch] (HarmonyVoiceRig& rig)
                            {
                                const auto& material = results.materials[m];
                                results.voice[k][m] = scoreOutput (rig.render (material.take, interval), material.take, latency, ratio);
                                auto ideal = material.singAt (ratio).audio;
                                if (withSoundTouch)
                                    results.idealLag[k][m] = envelopeLag (ideal, material.take.audio, sampleRate, maxSoundTouchLag);
                                results.ideal[k][m] = scoreIdeal (std::move (ideal), material.take, latency, ratio);
                            });
            if (withSoundTouch)
                jobs.push_back ([&, k, m, interval, ratio, unison] (HarmonyVoiceRig&)
                                {
                                    const auto& take = results.materials[m].take;
                                    const auto output = soundTouchOutput (take, interval);
                                    const int lag = envelopeLag (output, take.audio, sampleRate, maxSoundTouchLag);
                                    results.soundTouch[k][m] = scoreOutput (output, take, lag, ratio);
                                    // The waveform alignment is checked only at the unison, and
                                    // never for pure tones.
                                    if (k == unison && results.materials[m].family != Family::pureTones)
                                        results.soundTouchAlignment[m] = checkAlignment (output, take, lag);
                                });
        }

        // One job per interval measures the envelope depth of steady 220 Hz notes. The ideal notes
        // are synthesised at the target pitch and measured with no delay.
        jobs.push_back ([&, k, interval, ratio, withSoundTouch] (HarmonyVoiceRig& rig)
                        {
                            auto& r = results.modulation[k];
                            r.toneDb = envelopeDepth (rig.render (steadyTone, interval), steadyTone, latency);
                            r.vowelDb = envelopeDepth (rig.render (steadyU, interval), steadyU, latency);
                            const auto idealTone = steadySine (modulationHz * ratio, sampleRate);
                            const auto idealU = steadyVowel (test::Vowel::u, modulationHz * ratio, sampleRate);
                            r.toneIdealDb = envelopeDepth (idealTone.audio, idealTone, 0);
                            r.vowelIdealDb = envelopeDepth (idealU.audio, idealU, 0);
                            if (withSoundTouch)
                            {
                                const auto output = soundTouchOutput (steadyTone, interval);
                                const int lag = envelopeLag (output, steadyTone.audio, sampleRate, maxSoundTouchLag);
                                // SoundTouch has no fixed latency, so its lag is found from the
                                // envelope at each interval.
                                r.soundTouchToneDb = envelopeDepth (output, steadyTone, lag);
                            }
                        });
    }
    for (size_t m = 0; m < numMaterials; ++m)
        jobs.push_back ([&, m] (HarmonyVoiceRig&)
                        {
                            const auto& take = results.materials[m].take;
                            // The unshifted input is scored at ratio 1 with no latency, once per
                            // material.
                            results.input[m] = scoreTake (take.audio, take, 0, 1.0);
                        });

    // run returns only after every worker has joined, so results is complete here.
    rigs.run (jobs);
    return results;
}
} // namespace lira::quality
