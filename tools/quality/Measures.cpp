/*
 * Turns a take, and the output rendered from it, into numbers: which input samples count as
 * steady, the output level over them, and how many of the output's pitch frames miss their target.
 * Stretches are in input samples. rmsOver and scorePitch add the latency to reach the output
 * samples that carry them.
 */
#include "Measures.h"

#include "support/Measure.h"

#include <algorithm>
#include <cmath>

namespace lira::quality
{
namespace
{
    // Margins in seconds, and the miss threshold in cents.
    constexpr double freshNoteSettle = 0.2;
    constexpr double glideSettle = 0.1;
    constexpr double beforeEnd = 0.1;
    constexpr double offCents = 50.0;
} // namespace

std::vector<Stretch> steadyStretches (const test::SungTake& take, double sampleRate)
{
    std::vector<Stretch> stretches;
    const auto samples = [sampleRate] (double seconds) { return (int) std::lround (seconds * sampleRate); };
    for (const auto& note : take.notes)
    {
        // A note counts as glided only when its glideEnd lies after its start; otherwise the
        // settle is counted from the onset.
        const bool glided = note.glideEnd > note.start;
        const int from = glided ? note.glideEnd + samples (glideSettle) : note.start + samples (freshNoteSettle);
        const int to = note.end - samples (beforeEnd);
        // A note too short to leave anything after both margins gives no stretch.
        if (to > from)
            stretches.push_back ({ from, to });
    }
    return stretches;
}

double rmsOver (const std::vector<float>& output, const std::vector<Stretch>& stretches, int latency)
{
    double sum = 0.0;
    long count = 0;
    for (const auto& s : stretches)
        for (int n = s.from + latency; n < s.to + latency && n < (int) output.size(); ++n)
        {
            sum += (double) output[(size_t) n] * output[(size_t) n];
            ++count;
        }
    // With no counted samples (no stretches, or output too short) the level is 0.
    return count > 0 ? std::sqrt (sum / (double) count) : 0.0;
}

PitchScore scorePitch (const FramePitch& tracker, const std::vector<float>& signal, const test::SungTake& take,
                       const std::vector<Stretch>& stretches, int latency, double ratio, double sampleRate)
{
    // The target of the frame whose buffer starts here, or 0 when the frame is not scored.
    const auto targetAt = [&] (int bufferStart)
    {
        // Where the frame's samples came from in the input, judged with the period of the note there.
        const int roughCentre = bufferStart + tracker.bufferSize() / 2 - latency;
        // A frame whose rough centre falls outside the take, or on a sample without pitch, is not
        // scored.
        if (roughCentre < 0 || roughCentre >= (int) take.pitchHz.size() || take.pitchHz[(size_t) roughCentre] <= 0.0f)
            return 0.0;
        // Target period in samples: a 220 Hz note at ratio 2 and 48 kHz gives 48000 / 440 ≈ 109.1.
        const double period = sampleRate / (take.pitchHz[(size_t) roughCentre] * ratio);
        const auto [first, pastLast] = tracker.samplesUsed ({ bufferStart, 0.0 }, period);
        const int from = first - latency, to = pastLast - latency;

        // Scored only when every sample the estimate rests on, mapped back to input time, lies
        // inside one single stretch.
        const bool inside = std::any_of (stretches.begin(), stretches.end(),
                                         [from, to] (const Stretch& s) { return from >= s.from && to <= s.to; });
        return inside ? take.pitchHz[(size_t) ((from + to) / 2)] * ratio : 0.0;
    };

    PitchScore score;
    // targetAt runs once in the filter, so track can skip unscored frames, and again for each
    // frame returned.
    for (const auto& frame : tracker.track (signal, [&targetAt] (int bufferStart) { return targetAt (bufferStart) > 0.0; }))
    {
        const double target = targetAt (frame.bufferStart);
        ++score.frames;
        // A frame with no pitch counts as off, just like one more than 50 cents away.
        if (frame.hz <= 0.0 || std::abs (test::centsBetween (frame.hz, target)) > offCents)
            ++score.off;
    }
    return score;
}

} // namespace lira::quality
