#include "engine/GrainVoice.h"

#include "engine/GrainSum.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    // Only the newest 1023 marks are searched, so the writer never overtakes the search.
    constexpr int64_t searchableMarks = MarkRing::size - 1;
    constexpr double emptyRingStep = 256.0;
} // namespace

float localPeriod (const MarkRing& marks, int64_t index) noexcept
{
    // The tracker's period describes a frame that ends later and is median-filtered, so it lags a
    // vibrato; the marks sit on the waveform itself. Both neighbours are long final when a grain
    // is cut, a latency behind the analysis.
    const PitchMark& mark = marks[index];
    if (! mark.voiced || index < 1 || index + 1 >= marks.count || index + 1 - marks.count + MarkRing::size <= 0)
        return mark.period;
    const PitchMark& before = marks[index - 1];
    const PitchMark& after = marks[index + 1];
    if (! before.voiced || ! after.voiced)
        return mark.period;
    const float spacing = (float) (after.position - before.position) * 0.5f;
    return spacing > mark.period / localPeriodLimit && spacing < mark.period * localPeriodLimit ? spacing : mark.period;
}

int64_t findSourceMark (const MarkRing& marks, double target) noexcept
{
    int64_t newer = marks.count - 1;
    int64_t older = std::max<int64_t> (0, marks.count - searchableMarks);

    if (target >= (double) marks[newer].position)
        return newer;
    if ((double) marks[older].position >= target)
        return older;

    // Invariant: marks[older] <= target < marks[newer].
    while (newer - older > 1)
    {
        const int64_t middle = (newer + older) / 2;
        if (target < (double) marks[middle].position)
            newer = middle;
        else
            older = middle;
    }

    const double toOlder = target - (double) marks[older].position;
    const double toNewer = (double) marks[newer].position - target;
    return toNewer < toOlder ? newer : older;
}

GrainShape grainShape (const PitchMark& mark, float ratio, float spacing, float rate) noexcept
{
    if (! mark.voiced)
        return { mark.period, 1.0f };
    if (ratio > 1.0f)
    {
        // Read slower (formants lowered), a grain still spans as much of the singer as at unit rate.
        const float halfWidth = std::min (mark.period, spacing / std::min (rate, 1.0f));
        return { halfWidth, spacing / halfWidth };
    }
    return { mark.period, std::min (1.0f / std::sqrt (ratio), 1.45f) };
}

void GrainVoice::prepare (double sampleRate) noexcept
{
    level.prepare (sampleRate);
    reset();
}

void GrainVoice::reset() noexcept
{
    shift = 0.0f;
    poolCount = runCount = 0;
    poolFirstEnd = 0.0;
    nextSynthTime = 0.0;
    markFor = -1.0;
    notBefore = notBeforeAtShift = 0.0;
    ratioShift = 0.0f;
    ratio = 1.0f;
    fundamental.reset();
    level.reset();
}

float GrainVoice::ratioFor (float shiftNow) noexcept
{
    if (shiftNow != ratioShift)
    {
        ratioShift = shiftNow;
        ratio = std::exp2 (shiftNow / 12.0f);
    }
    return ratio;
}

void GrainVoice::retireBefore (double time) noexcept
{
    // A grain is done once a sample at or past centre + halfWidth has gone by.
    if (poolCount == 0 || poolFirstEnd > time)
        return;
    double firstEnd = 1e300;
    for (int i = 0; i < poolCount;)
    {
        const auto& g = pool[(size_t) i];
        const double end = g.centre + g.halfWidth;
        if (end <= time)
        {
            pool[(size_t) i] = pool[(size_t) --poolCount];
            continue;
        }
        firstEnd = std::min (firstEnd, end);
        ++i;
    }
    poolFirstEnd = firstEnd;
}

void GrainVoice::schedule (double now, float shiftNow, const VoiceSource& source) noexcept
{
    const MarkRing& marks = source.marks;
    notBefore = notBeforeAtShift = 0.0;
    for (int n = 0; n < maxSchedulePerCall && now >= nextSynthTime - source.maxPeriod; ++n)
    {
        if (marks.count == 0)
        {
            nextSynthTime += emptyRingStep;
            continue;
        }

        // Newer marks never lie nearer the target, so the mark found for a grain time stands.
        if (markFor != nextSynthTime)
        {
            markIndex = findSourceMark (marks, nextSynthTime - source.latency);
            markFor = nextSynthTime;
        }
        const PitchMark& mark = marks[markIndex];

        // A grain is laid only when it is about to sound, so few ever wait, close spacings never
        // crowd the pool, and it takes the latest glide of the shift. No grain is wider than the
        // longest period localPeriod gives, which settles most samples before any arithmetic.
        const double widest = localPeriodLimit * mark.period;
        if (nextSynthTime - widest > now + 1.0)
        {
            notBefore = notBeforeAtShift = nextSynthTime - widest - 1.0;
            break;
        }
        // Unvoiced marks keep their own spacing, so noise and consonants keep their pitch.
        const float r = mark.voiced ? ratioFor (shiftNow) : 1.0f;
        PitchMark local = mark;
        local.period = localPeriod (marks, markIndex);
        // Written so that a non-finite spacing also falls back to the minimum.
        const float wanted = local.period / r;
        const float spacing = wanted >= minSpacing ? wanted : minSpacing;
        const auto shape = grainShape (local, r, spacing, formantRatio);
        if (nextSynthTime - shape.halfWidth > now + 1.0)
        {
            // Due later at this shift; a change of shift may make it due sooner.
            notBefore = nextSynthTime - widest - 1.0;
            notBeforeAtShift = nextSynthTime - shape.halfWidth - 1.0;
            notBeforeShift = shiftNow;
            break;
        }

        if (poolCount < maxGrains && runCount < (int) runGrains.size())
        {
            Grain g;
            g.sourceCentre = (double) mark.position;
            g.centre = nextSynthTime;
            g.halfWidth = shape.halfWidth;
            g.inverseHalfWidth = 1.0f / shape.halfWidth;
            g.rate = mark.voiced ? formantRatio : 1.0f;
            g.gain = shape.gain;
            g.ring = mark.voiced ? source.residual : source.input;
            g.laidAt = now;
            pool[(size_t) poolCount++] = g;
            poolFirstEnd = std::min (poolFirstEnd, g.centre + g.halfWidth);
            runGrains[(size_t) runCount++] = g;
        }

        fundamental.addSegment (nextSynthTime, spacing, mark.voiced ? source.partials[markIndex] : Partial {});
        nextSynthTime += spacing;
    }
    if (notBefore == 0.0 && now < nextSynthTime - source.maxPeriod)
        notBefore = notBeforeAtShift = nextSynthTime - source.maxPeriod;
}

void GrainVoice::renderRun (const VoiceSource& source, const float* shifts, float* out, int numSamples) noexcept
{
    const double first = (double) source.start;
    const double last = first + numSamples - 1;

    // A voice that has not been rendered for a while starts its schedule afresh.
    if (nextSynthTime < first - 2.0 * source.maxPeriod)
    {
        nextSynthTime = first;
        poolCount = 0;
        markFor = -1.0;
        notBefore = notBeforeAtShift = 0.0;
        fundamental.reset();
    }

    // Lay the grains due in this run, sample by sample, as they would be laid one call at a time.
    runCount = 0;
    for (int i = 0; i < poolCount; ++i)
        runGrains[(size_t) runCount++] = pool[(size_t) i];
    for (int i = 0; i < numSamples; ++i)
    {
        const double time = first + i;
        if (time < notBefore || (time < notBeforeAtShift && shifts[i] == notBeforeShift))
            continue;
        retireBefore (time - 1.0);
        if (time >= nextSynthTime - source.maxPeriod)
            schedule (time, shifts[i], source);
    }
    retireBefore (last);

    // Sum them: a grain sounds at the times after centre - halfWidth and before centre + halfWidth
    // from the time it was laid.
    std::fill (out, out + numSamples, 0.0f);
    const int ringMask = source.ringMask;
    for (int n = 0; n < runCount; ++n)
    {
        const auto& g = runGrains[(size_t) n];
        const double from = std::max ({ first, g.laidAt, std::floor (g.centre - g.halfWidth) + 1.0 });
        const double to = std::min (last, std::ceil (g.centre + g.halfWidth) - 1.0);
        if (to < from)
            continue;

        int k = (int) (from - first);
        const int end = (int) (to - first) + 1;
        const double d0 = from - g.centre;

        if (g.rate == 1.0f)
        {
            // Unit rate: consecutive source samples with one fraction, in stretches that do not wrap.
            const double p0 = g.sourceCentre + d0;
            const double whole = std::floor (p0);
            const float fraction = (float) (p0 - whole);
            auto index = (int64_t) whole;
            while (k < end)
            {
                const int at = (int) (index & ringMask);
                const int count = std::min (end - k, ringMask - at); // keeps at + count + 1 inside the ring
                if (count > 0)
                {
                    addUnitRateGrain (g.ring + at, fraction, (float) (d0 + (double) (k - (int) (from - first))), g.inverseHalfWidth,
                                 g.gain, out + k, count);
                    k += count;
                    index += count;
                }
                else
                {
                    // The last ring sample, whose neighbour is the first.
                    const float a = g.ring[at], b = g.ring[0];
                    const float d = (float) (d0 + (double) (k - (int) (from - first)));
                    out[k] += (a + (b - a) * fraction) * grainWindow (d * g.inverseHalfWidth) * g.gain;
                    ++k;
                    ++index;
                }
            }
        }
        else
        {
            for (; k < end; ++k)
            {
                const double d = d0 + (double) (k - (int) (from - first));
                const double p = g.sourceCentre + g.rate * d;
                const double whole = std::floor (p);
                const auto i = (int64_t) whole;
                const float a = g.ring[i & ringMask];
                const float b = g.ring[(i + 1) & ringMask];
                out[k] += (a + (b - a) * (float) (p - whole)) * grainWindow ((float) d * g.inverseHalfWidth) * g.gain;
            }
        }
    }

    // The fundamental, hearing what the grains put at its frequency, and the level match.
    fundamental.addTo (first, out, numSamples);
    level.process (out, source.sourcePower, numSamples);
}

void GrainVoice::render (const VoiceSource& source, const float* shifts, float* out, int numSamples) noexcept
{
    for (int done = 0; done < numSamples; done += runLength)
    {
        const int count = std::min (runLength, numSamples - done);
        VoiceSource part = source;
        part.start = source.start + done;
        part.sourcePower = source.sourcePower + done;
        renderRun (part, shifts + done, out + done, count);
    }
    if (numSamples > 0)
        shift = shifts[numSamples - 1];
}

float GrainVoice::render (const VoiceSource& source) noexcept
{
    const float shiftNow = shift;
    float out = 0.0f;
    render (source, &shiftNow, &out, 1);
    return out;
}
} // namespace lira
