#include "QualityRun.h"

#include "FramePitch.h"
#include "HarmonyVoiceRig.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace lira::quality
{
namespace
{
    constexpr double sampleRate = HarmonyVoiceRig::sampleRate;

    double ratioOf (int interval) { return std::pow (2.0, interval / 12.0); }

    double lowestPitch (const test::SungTake& take)
    {
        float lowest = 1.0e9f;
        for (float hz : take.pitchHz)
            if (hz > 0.0f)
                lowest = std::min (lowest, hz);
        return lowest;
    }

    PitchScore scoreTake (const std::vector<float>& signal, const test::SungTake& take, int latency, double ratio)
    {
        const FramePitch tracker (sampleRate, lowestPitch (take) * ratio);
        return scorePitch (tracker, tracker.track (signal), take, steadyStretches (take, sampleRate), latency, ratio, sampleRate);
    }

    double envelopeDepth (const std::vector<float>& signal, const test::SungTake& take, int latency)
    {
        const auto [from, to] = steadyMiddle (take, sampleRate);
        return envelopeDepthDb (signal, from + latency, to + latency, (int) std::lround (envelopeWindowSeconds * sampleRate));
    }

    using Job = std::function<void (HarmonyVoiceRig&)>;

    void runJobs (const std::vector<Job>& jobs, std::vector<std::unique_ptr<HarmonyVoiceRig>>& rigs)
    {
        std::atomic<size_t> next { 0 };
        std::vector<std::thread> workers;
        for (auto& rig : rigs)
            workers.emplace_back ([&jobs, &next, &rig]
                                  {
                                      for (size_t j = next++; j < jobs.size(); j = next++)
                                          jobs[j] (*rig);
                                  });
        for (auto& w : workers)
            w.join();
    }
} // namespace

int QualityResults::unisonIndex() const
{
    return (int) (std::find (intervals.begin(), intervals.end(), 0) - intervals.begin());
}

QualityResults measureQuality (std::vector<Material> materials, std::vector<int> intervals, int threads)
{
    QualityResults results;
    if (std::find (intervals.begin(), intervals.end(), 0) == intervals.end())
        intervals.push_back (0);
    std::sort (intervals.begin(), intervals.end());
    intervals.erase (std::unique (intervals.begin(), intervals.end()), intervals.end());
    results.intervals = intervals;
    results.materials = std::move (materials);

    const size_t numIntervals = results.intervals.size(), numMaterials = results.materials.size();
    results.voice.assign (numIntervals, std::vector<MaterialResult> (numMaterials));
    results.modulation.assign (numIntervals, {});
    results.input.assign (numMaterials, {});

    // The processors are built here, on the message thread; the workers only render.
    std::vector<std::unique_ptr<HarmonyVoiceRig>> rigs;
    const int numThreads = threads > 0 ? threads : (int) std::max (1u, std::thread::hardware_concurrency());
    for (int t = 0; t < numThreads; ++t)
        rigs.push_back (std::make_unique<HarmonyVoiceRig>());
    results.latency = rigs.front()->latency();
    const int latency = results.latency;

    const auto steadyTone = steadySine (modulationHz, sampleRate);
    const auto steadyU = steadyVowel (test::Vowel::u, modulationHz, sampleRate);

    std::vector<Job> jobs;
    for (size_t k = 0; k < numIntervals; ++k)
    {
        const int interval = results.intervals[k];
        const double ratio = ratioOf (interval);
        for (size_t m = 0; m < numMaterials; ++m)
            jobs.push_back ([&, k, m, interval, ratio] (HarmonyVoiceRig& rig)
                            {
                                const auto& take = results.materials[m].take;
                                const auto output = rig.render (take, interval);
                                auto& r = results.voice[k][m];
                                r.rms = rmsOver (output, steadyStretches (take, sampleRate), latency);
                                r.pitch = scoreTake (output, take, latency, ratio);
                            });

        jobs.push_back ([&, k, interval, ratio] (HarmonyVoiceRig& rig)
                        {
                            auto& r = results.modulation[k];
                            r.toneDb = envelopeDepth (rig.render (steadyTone, interval), steadyTone, latency);
                            r.vowelDb = envelopeDepth (rig.render (steadyU, interval), steadyU, latency);
                            const auto idealTone = steadySine (modulationHz * ratio, sampleRate);
                            const auto idealU = steadyVowel (test::Vowel::u, modulationHz * ratio, sampleRate);
                            r.toneIdealDb = envelopeDepth (idealTone.audio, idealTone, 0);
                            r.vowelIdealDb = envelopeDepth (idealU.audio, idealU, 0);
                        });
    }
    for (size_t m = 0; m < numMaterials; ++m)
        jobs.push_back ([&, m] (HarmonyVoiceRig&)
                        {
                            const auto& take = results.materials[m].take;
                            results.input[m] = scoreTake (take.audio, take, 0, 1.0);
                        });

    runJobs (jobs, rigs);
    return results;
}
} // namespace lira::quality
