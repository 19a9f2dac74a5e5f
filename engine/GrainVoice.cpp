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

const PitchMark& findSourceMark (const MarkRing& marks, double target) noexcept
{
    int64_t newer = marks.count - 1;
    int64_t older = std::max<int64_t> (0, marks.count - searchableMarks);

    if (target >= (double) marks[newer].position)
        return marks[newer];
    if ((double) marks[older].position >= target)
        return marks[older];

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
    return toNewer < toOlder ? marks[newer] : marks[older];
}

void GrainVoice::reset() noexcept
{
    shift = 0.0f;
    soundingCount = waitingCount = 0;
    nextSynthTime = 0.0;
}

void GrainVoice::addWaiting (const Grain& g) noexcept
{
    int i = waitingCount++;
    for (; i > 0 && waiting[(size_t) i - 1].start > g.start; --i)
        waiting[(size_t) i] = waiting[(size_t) i - 1];
    waiting[(size_t) i] = g;
}

void GrainVoice::schedule (double now, int latency, float maxPeriod, const MarkRing& marks) noexcept
{
    for (int n = 0; n < maxSchedulePerCall && now >= nextSynthTime - maxPeriod; ++n)
    {
        if (marks.count == 0)
        {
            nextSynthTime += emptyRingStep;
            continue;
        }

        const PitchMark& mark = findSourceMark (marks, nextSynthTime - latency);
        // Unvoiced marks keep their own spacing, so noise and consonants keep their pitch.
        const float ratio = mark.voiced ? std::exp2 (shift / 12.0f) : 1.0f;

        if (activeGrains() < maxGrains)
        {
            Grain g;
            g.sourceCentre = (double) mark.position;
            g.centre = nextSynthTime;
            g.halfWidth = mark.period;
            g.inverseHalfWidth = 1.0f / mark.period;
            g.rate = mark.voiced ? formantRatio : 1.0f;
            g.gain = mark.voiced ? std::clamp (1.0f / std::sqrt (ratio), 0.6f, 1.45f) : 1.0f;
            g.start = g.centre - g.halfWidth;
            addWaiting (g);
        }

        // Written so that a non-finite spacing also falls back to the minimum.
        const float spacing = mark.period / ratio;
        nextSynthTime += spacing >= minSpacing ? spacing : minSpacing;
    }
}

float GrainVoice::render (int64_t now, int latency, float maxPeriod, const float* inputRing, int ringMask,
                          const MarkRing& marks) noexcept
{
    const double time = (double) now;

    if (nextSynthTime < time - 2.0 * maxPeriod)
    {
        nextSynthTime = time;
        soundingCount = waitingCount = 0;
    }

    if (time >= nextSynthTime - maxPeriod)
        schedule (time, latency, maxPeriod, marks);

    // A grain sounds once now - centre > -halfWidth, i.e. now > start.
    while (waitingCount > 0 && time > waiting[0].start)
    {
        sounding[(size_t) soundingCount++] = waiting[0];
        --waitingCount;
        for (int i = 0; i < waitingCount; ++i)
            waiting[(size_t) i] = waiting[(size_t) i + 1];
    }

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
        const float a = inputRing[whole & ringMask];
        const float b = inputRing[(whole + 1) & ringMask];
        const float s = a + (b - a) * (float) (p - (double) whole);
        sum += s * window ((float) d * g.inverseHalfWidth) * g.gain;
        ++i;
    }
    return sum;
}
} // namespace lira
