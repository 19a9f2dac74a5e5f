#include "engine/FundamentalOscillator.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lira
{
namespace
{
    using Quad = float __attribute__ ((vector_size (16))); // four lanes, one SSE register

    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = 2.0 * pi;

    // At most this much phase is made up per segment, so a partial that jumps (a new note) bends
    // the tone's frequency by a few percent for a few periods rather than by half for one.
    constexpr double maxCorrection = 0.5;

    // The grains' own fundamental, relative to the partial's amplitude, from which the tone starts
    // to lean towards it, and at which it follows it fully.
    constexpr double leanFrom = 0.15, leanFully = 0.5;
    constexpr double heardSmoothing = 0.3;

    double wrap (double x) noexcept { return x - twoPi * std::floor ((x + pi) / twoPi); }
} // namespace

void FundamentalOscillator::reset() noexcept
{
    head = count = 0;
    re = turnRe = guideRe = guideTurnRe = 1.0f;
    im = turnIm = guideIm = guideTurnIm = 0.0f;
    for (int k = 0; k <= lanes; ++k)
    {
        turnPowersRe[k] = guidePowersRe[k] = 1.0f;
        turnPowersIm[k] = guidePowersIm[k] = 0.0f;
    }
    amplitude = amplitudeTarget = amplitudeStep = 0.0f;
    rampLeft = 0;
    heardRe = heardIm = 0.0f;
    heardSamples = 0;
    heardAverageRe = heardAverageIm = 0.0;
    lean = 0.0;
}

void FundamentalOscillator::addSegment (double centre, float spacing, const Partial& partial) noexcept
{
    // Only absurd shifts (grains a few samples apart) can fill the queue; the tone then keeps its last turn.
    if (count == capacity)
        return;
    pending[(size_t) ((head + count) % capacity)] = { centre, spacing, partial };
    ++count;
}

void FundamentalOscillator::begin (const Segment& segment) noexcept
{
    // What the grains sounded at this tone's frequency over the last segment, against the
    // partial's phase and relative to its amplitude, smoothed over a few segments. The lean moves
    // towards its phase in proportion to how much the grains put there.
    if (heardSamples > 0 && amplitude > 0.0f)
    {
        const double scale = 2.0 / (heardSamples * (double) amplitude);
        heardAverageRe += (heardRe * scale - heardAverageRe) * heardSmoothing;
        heardAverageIm += (heardIm * scale - heardAverageIm) * heardSmoothing;
        const double heard = std::hypot (heardAverageRe, heardAverageIm);
        const double weight = std::clamp ((heard - leanFrom) / (leanFully - leanFrom), 0.0, 1.0);
        const double wanted = weight * std::atan2 (heardAverageIm, heardAverageRe);
        lean = wrap (lean + 0.5 * wrap (wanted - lean));
    }
    heardRe = heardIm = 0.0f;
    heardSamples = 0;

    // Where the tone stands now, and how far it is from the phase this grain asks for: that
    // difference is made up over the segment. From silence it starts on that phase.
    const bool sounding = amplitude > 0.0f;
    const double wanted = (double) segment.partial.phase + lean;
    const double phase = sounding ? std::atan2 ((double) im, (double) re) : wanted;
    const double error = sounding ? std::clamp (wrap (wanted - phase), -maxCorrection, maxCorrection) : 0.0;

    const double spacing = std::max (1.0, (double) segment.spacing);
    const double step = (twoPi + error) / spacing;
    re = (float) std::cos (phase);
    im = (float) std::sin (phase);
    turnRe = (float) std::cos (step);
    turnIm = (float) std::sin (step);
    guideRe = (float) std::cos ((double) segment.partial.phase);
    guideIm = (float) std::sin ((double) segment.partial.phase);
    guideTurnRe = (float) std::cos (twoPi / spacing);
    guideTurnIm = (float) std::sin (twoPi / spacing);
    for (int k = 0; k <= lanes; ++k)
    {
        turnPowersRe[k] = (float) std::cos (step * k);
        turnPowersIm[k] = (float) std::sin (step * k);
        guidePowersRe[k] = (float) std::cos (twoPi / spacing * k);
        guidePowersIm[k] = (float) std::sin (twoPi / spacing * k);
    }

    rampLeft = (int) std::ceil (spacing);
    amplitudeTarget = segment.partial.amplitude;
    amplitudeStep = (amplitudeTarget - amplitude) / (float) rampLeft;
}

void FundamentalOscillator::addTo (double first, float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        const double time = first + i;
        while (count > 0 && time >= pending[(size_t) head].centre)
        {
            begin (pending[(size_t) head]);
            head = (head + 1) % capacity;
            --count;
        }

        // A stretch with nothing to change: up to the next segment, and the end of the ramp.
        int stop = numSamples;
        if (count > 0)
        {
            const double wait = std::ceil (pending[(size_t) head].centre - time);
            if (wait < (double) (stop - i))
                stop = i + (int) wait;
        }
        const bool ramping = rampLeft > 0;
        if (ramping)
            stop = std::min (stop, i + rampLeft);
        const int length = stop - i;
        const float step = ramping ? amplitudeStep : 0.0f;

        // Four samples side by side: lane k holds the tone and the guide k samples on, and all
        // lanes turn four steps at a time, in one vector register each.
        Quad r, m, gr, gm, a, hr {}, hm {};
        for (int k = 0; k < lanes; ++k)
        {
            r[k] = re * turnPowersRe[k] - im * turnPowersIm[k];
            m[k] = re * turnPowersIm[k] + im * turnPowersRe[k];
            gr[k] = guideRe * guidePowersRe[k] - guideIm * guidePowersIm[k];
            gm[k] = guideRe * guidePowersIm[k] + guideIm * guidePowersRe[k];
            a[k] = amplitude + step * (float) k;
        }
        const float tr = turnPowersRe[lanes], tm = turnPowersIm[lanes];
        const float gtr = guidePowersRe[lanes], gtm = guidePowersIm[lanes];
        const float stepAll = step * (float) lanes;

        float* y = samples + i;
        int done = 0;
        for (; done + lanes <= length; done += lanes)
        {
            // The grains are heard against the partial's own phase, then the tone joins them.
            Quad g;
            std::memcpy (&g, y + done, sizeof (g));
            hr += g * gr;
            hm -= g * gm;
            const Quad out = g + a * r;
            std::memcpy (y + done, &out, sizeof (out));

            const Quad nr = r * tr - m * tm;
            m = r * tm + m * tr;
            r = nr;
            const Quad ngr = gr * gtr - gm * gtm;
            gm = gr * gtm + gm * gtr;
            gr = ngr;
            a += stepAll;
        }

        // Lane 0 now stands where the next sample starts; the rest goes one sample at a time.
        float r0 = r[0], m0 = m[0], gr0 = gr[0], gm0 = gm[0], a0 = a[0];
        float heardR = ((hr[0] + hr[1]) + (hr[2] + hr[3])), heardM = ((hm[0] + hm[1]) + (hm[2] + hm[3]));
        for (; done < length; ++done)
        {
            const float g = y[done];
            heardR += g * gr0;
            heardM -= g * gm0;
            y[done] = g + a0 * r0;

            const float nr = r0 * turnRe - m0 * turnIm;
            m0 = r0 * turnIm + m0 * turnRe;
            r0 = nr;
            const float ngr = gr0 * guideTurnRe - gm0 * guideTurnIm;
            gm0 = gr0 * guideTurnIm + gm0 * guideTurnRe;
            gr0 = ngr;
            a0 += step;
        }

        re = r0;
        im = m0;
        guideRe = gr0;
        guideIm = gm0;
        heardRe += heardR;
        heardIm += heardM;
        heardSamples += length;
        i = stop;
        if (ramping)
        {
            rampLeft -= length;
            amplitude = rampLeft == 0 ? amplitudeTarget : a0;
        }
    }
}
} // namespace lira
