#include "engine/GrainVoice.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    // Only the newest 1023 marks are searched, so the writer never overtakes the search.
    constexpr int64_t searchableMarks = MarkRing::size - 1;
    constexpr double emptyRingStep = 256.0;

    int64_t floorToInt (double p) noexcept
    {
        const auto i = (int64_t) p;
        return (double) i > p ? i - 1 : i;
    }

    /** The raised-cosine window 0.5 + 0.5 cos (pi u) for u in [-1, 1]. */
    float window (float u) noexcept
    {
        // 0.5 + 0.5 cos (pi u) = cos^2 (pi u / 2); the even Taylor series of cos (pi u / 2) up to u^12
        // is within 7e-9 on [-1, 1], below float rounding, and costs six multiply-adds instead of a cosine.
        constexpr float c0 = 1.0f;
        constexpr float c1 = -1.2337005501361697f;     // -(pi/2)^2 / 2!
        constexpr float c2 = 0.25366950790104800f;     //  (pi/2)^4 / 4!
        constexpr float c3 = -0.020863480763352957f;   // -(pi/2)^6 / 6!
        constexpr float c4 = 9.1926027483942630e-4f;   //  (pi/2)^8 / 8!
        constexpr float c5 = -2.5202042373060596e-5f;  // -(pi/2)^10 / 10!
        constexpr float c6 = 4.7108747788181690e-7f;   //  (pi/2)^12 / 12!
        const float v = u * u;
        const float c = c0 + v * (c1 + v * (c2 + v * (c3 + v * (c4 + v * (c5 + v * c6)))));
        return c * c;
    }
} // namespace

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

GrainShape grainShape (const PitchMark& mark, float ratio, float spacing) noexcept
{
    if (! mark.voiced)
        return { mark.period, 1.0f };
    if (ratio > 1.0f)
        return { std::min (mark.period, spacing), 1.0f };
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
    soundingCount = waitingCount = 0;
    nextSynthTime = 0.0;
    markFor = -1.0;
    fundamental.reset();
    level.reset();
}

void GrainVoice::addWaiting (const Grain& g) noexcept
{
    int i = waitingCount++;
    for (; i > 0 && waiting[(size_t) i - 1].start > g.start; --i)
        waiting[(size_t) i] = waiting[(size_t) i - 1];
    waiting[(size_t) i] = g;
}

void GrainVoice::schedule (double now, const VoiceSource& source) noexcept
{
    const MarkRing& marks = source.marks;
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
        // Unvoiced marks keep their own spacing, so noise and consonants keep their pitch.
        const float ratio = mark.voiced ? std::exp2 (shift / 12.0f) : 1.0f;
        // Written so that a non-finite spacing also falls back to the minimum.
        const float wanted = mark.period / ratio;
        const float spacing = wanted >= minSpacing ? wanted : minSpacing;
        const auto shape = grainShape (mark, ratio, spacing);

        // A grain is laid only when it is about to sound, so at most a couple ever wait and close
        // spacings never crowd the pool; it also takes the latest glide of the shift.
        if (nextSynthTime - shape.halfWidth > now + 1.0)
            break;

        if (activeGrains() < maxGrains)
        {
            Grain g;
            g.sourceCentre = (double) mark.position;
            g.centre = nextSynthTime;
            g.halfWidth = shape.halfWidth;
            g.inverseHalfWidth = 1.0f / shape.halfWidth;
            g.rate = mark.voiced ? formantRatio : 1.0f;
            g.gain = shape.gain;
            g.start = g.centre - g.halfWidth;
            g.ring = mark.voiced ? source.residual : source.input;
            addWaiting (g);
        }

        fundamental.addSegment (nextSynthTime, spacing, mark.voiced ? source.partials[markIndex] : Partial {});
        nextSynthTime += spacing;
    }
}

float GrainVoice::render (const VoiceSource& source) noexcept
{
    const double time = (double) source.now;

    if (nextSynthTime < time - 2.0 * source.maxPeriod)
    {
        nextSynthTime = time;
        soundingCount = waitingCount = 0;
        markFor = -1.0;
        fundamental.reset();
    }

    if (time >= nextSynthTime - source.maxPeriod)
        schedule (time, source);

    // A grain sounds once now - centre > -halfWidth, i.e. now > start.
    while (waitingCount > 0 && time > waiting[0].start)
    {
        sounding[(size_t) soundingCount++] = waiting[0];
        --waitingCount;
        for (int i = 0; i < waitingCount; ++i)
            waiting[(size_t) i] = waiting[(size_t) i + 1];
    }

    const int ringMask = source.ringMask;
    const float tone = fundamental.next (time);
    float sum = 0.0f;
    for (int i = 0; i < soundingCount;)
    {
        const auto& g = sounding[(size_t) i];
        const double d = time - g.centre;

        if (d >= g.halfWidth)
        {
            sounding[(size_t) i] = sounding[(size_t) --soundingCount];
            continue;
        }

        const double p = g.sourceCentre + g.rate * d;
        const int64_t whole = floorToInt (p);
        const float a = g.ring[whole & ringMask];
        const float b = g.ring[(whole + 1) & ringMask];
        const float s = a + (b - a) * (float) (p - (double) whole);
        sum += s * window ((float) d * g.inverseHalfWidth) * g.gain;
        ++i;
    }
    fundamental.listen (sum);
    return level.process (sum + tone, source.sourcePower);
}
} // namespace lira
