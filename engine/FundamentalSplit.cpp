#include "engine/FundamentalSplit.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    constexpr double pi = 3.141592653589793;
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

    // The window's cosine and the analysing phasor both advance by a fixed turn per sample.
    const double windowStep = pi / p;
    const double analysisStep = twoPi / p;
    const double tau0 = (double) first - centre;
    double cr = std::cos (windowStep * tau0), ci = std::sin (windowStep * tau0);
    const double wr = std::cos (windowStep), wi = std::sin (windowStep);
    double ar = std::cos (analysisStep * tau0), ai = -std::sin (analysisStep * tau0);
    const double sr = std::cos (analysisStep), si = -std::sin (analysisStep);

    double sumRe = 0.0, sumIm = 0.0, weight = 0.0;
    for (int64_t s = first; s <= last; ++s)
    {
        const double w = 0.5 + 0.5 * cr;
        const double x = ring[(size_t) (s & ringMask)] * w;
        sumRe += x * ar;
        sumIm += x * ai;
        weight += w;

        const double nextCr = cr * wr - ci * wi;
        ci = cr * wi + ci * wr;
        cr = nextCr;
        const double nextAr = ar * sr - ai * si;
        ai = ar * si + ai * sr;
        ar = nextAr;
    }
    if (weight <= 0.0)
        return {};

    // A cosine A cos (w tau + phi) gives sum = A/2 e^{i phi} times the window's sum.
    return { (float) (2.0 * std::sqrt (sumRe * sumRe + sumIm * sumIm) / weight), (float) std::atan2 (sumIm, sumRe) };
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
