#include "engine/FundamentalSplit.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lira
{
namespace
{
    using Octet = float __attribute__ ((vector_size (32))); // eight lanes
    constexpr int lanes = 8;

    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = 2.0 * pi;

    double wrap (double x) noexcept { return x - twoPi * std::floor ((x + pi) / twoPi); }
} // namespace

Partial measureFundamental (const float* ring, int ringMask, double centre, float period) noexcept
{
    if (! (period > 2.0f))
        return {};

    const double p = period;
    const auto first = (int64_t) std::ceil (centre - p + 1e-9);
    const auto last = (int64_t) std::floor (centre + p - 1e-9);
    const int count = (int) (last - first + 1);

    // One half-turn phasor u = e^{i pi tau / p} gives both the Hann window, 0.5 + 0.5 Re u, and the
    // analysing cosine and sine, the conjugate of u squared. Eight samples side by side, each lane
    // turning eight steps at a time, so the sums vectorise; floats are plenty for a fit.
    const double halfTurn = pi / p;
    const double tau0 = (double) first - centre;
    Octet ur, ui, sumRe {}, sumIm {}, weight {};
    for (int k = 0; k < lanes; ++k)
    {
        ur[k] = (float) std::cos (halfTurn * (tau0 + k));
        ui[k] = (float) std::sin (halfTurn * (tau0 + k));
    }
    const auto stepRe = (float) std::cos (halfTurn * lanes), stepIm = (float) std::sin (halfTurn * lanes);

    const auto accumulate = [&] (const Octet& x)
    {
        const Octet w = 0.5f + 0.5f * ur;
        const Octet xw = x * w;
        sumRe += xw * (ur * ur - ui * ui);
        sumIm -= xw * (2.0f * ur * ui);
        weight += w;
        const Octet nr = ur * stepRe - ui * stepIm;
        ui = ur * stepIm + ui * stepRe;
        ur = nr;
    };

    int done = 0;
    for (; done + lanes <= count; done += lanes)
    {
        Octet x;
        const int at = (int) ((first + done) & ringMask);
        if (at + lanes <= ringMask + 1)
            std::memcpy (&x, ring + at, sizeof (x));
        else
            for (int k = 0; k < lanes; ++k)
                x[k] = ring[(size_t) ((first + done + k) & ringMask)];
        accumulate (x);
    }
    if (done < count)
    {
        // The last few samples, with the lanes past the end weighing nothing.
        Octet x {};
        for (int k = 0; k < count - done; ++k)
            x[k] = ring[(size_t) ((first + done + k) & ringMask)];
        for (int k = count - done; k < lanes; ++k)
            ur[k] = -1.0f; // a window weight of zero
        accumulate (x);
    }

    double re = 0.0, im = 0.0, total = 0.0;
    for (int k = 0; k < lanes; ++k)
    {
        re += sumRe[k];
        im += sumIm[k];
        total += weight[k];
    }
    if (total <= 0.0)
        return {};

    // A cosine A cos (w tau + phi) gives sum = A/2 e^{i phi} times the window's sum.
    return { (float) (2.0 * std::sqrt (re * re + im * im) / total), (float) std::atan2 (im, re) };
}

void FundamentalSplit::reset() noexcept
{
    partials.fill ({});
    marksSeen = 0;
    haveLast = false;
    lastCentre = lastPhase = frequency = 0.0;
    re = turnRe = 1.0;
    im = turnIm = 0.0;
    amplitude = amplitudeTarget = amplitudeStep = 0.0f;
    rampLeft = 0;
}

void FundamentalSplit::measure (int64_t n, const PitchMark& mark, const float* input, int ringMask) noexcept
{
    auto& partial = partials[(size_t) (n & MarkRing::mask)];
    if (! mark.voiced)
    {
        partial = {};
        haveLast = false;
        return;
    }

    // Centred a period back, the window needs only samples already written.
    const double period = mark.period;
    const double centre = (double) mark.position - period;
    const Partial measured = measureFundamental (input, ringMask, centre, mark.period);

    // The phase advance since the last measurement, taken as the whole turns the period predicts
    // plus what is left over, gives the frequency the partial really had.
    const double predicted = twoPi / period;
    frequency = predicted;
    if (haveLast && centre > lastCentre && centre - lastCentre < 2.5 * period)
    {
        const double span = centre - lastCentre;
        const double advance = predicted * span + wrap (measured.phase - lastPhase - predicted * span);
        frequency = std::clamp (advance / span, 0.8 * predicted, 1.25 * predicted);
    }
    haveLast = true;
    lastCentre = centre;
    lastPhase = measured.phase;

    partial = { measured.amplitude, (float) wrap (measured.phase + frequency * period) };
}

void FundamentalSplit::follow (const PitchMark& mark, const Partial& partial, int64_t now) noexcept
{
    // Unvoiced marks fade the subtraction out at the old frequency; voiced ones re-anchor the phase.
    if (mark.voiced)
    {
        const double phase = partial.phase + frequency * (double) (now - mark.position);
        re = std::cos (phase);
        im = std::sin (phase);
        turnRe = std::cos (frequency);
        turnIm = std::sin (frequency);
    }
    amplitudeTarget = mark.voiced ? partial.amplitude : 0.0f;
    rampLeft = std::max (1, (int) mark.period);
    amplitudeStep = (amplitudeTarget - amplitude) / (float) rampLeft;
}

void FundamentalSplit::process (int64_t now, const float* input, float* residual, int ringMask, const MarkRing& marks) noexcept
{
    if (marks.count > marksSeen)
    {
        // Marks are laid at most one per sample, but a restart may leave several to catch up on.
        for (int64_t n = std::max (marksSeen, marks.count - MarkRing::size); n < marks.count; ++n)
            measure (n, marks[n], input, ringMask);
        follow (marks[marks.count - 1], partials[(size_t) ((marks.count - 1) & MarkRing::mask)], now);
        marksSeen = marks.count;
    }

    const int index = (int) (now & ringMask);
    residual[(size_t) index] = input[(size_t) index] - amplitude * (float) re;

    const double nextRe = re * turnRe - im * turnIm;
    im = re * turnIm + im * turnRe;
    re = nextRe;
    if (rampLeft > 0)
        amplitude = --rampLeft == 0 ? amplitudeTarget : amplitude + amplitudeStep;
}
} // namespace lira
