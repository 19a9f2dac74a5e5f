#include "engine/PitchTracker.h"

#include "engine/YinCurve.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    constexpr float silenceRms = 0.0025f;
    constexpr float confidentDip = 0.14f;
    constexpr float acceptableDip = 0.24f;
} // namespace

void PitchTracker::prepare (double newSampleRate, float newDefaultPeriod)
{
    sampleRate = newSampleRate;
    defaultPeriod = newDefaultPeriod;

    decimation = std::max (1, nearest (sampleRate / 11025.0));
    decimatedRate = sampleRate / decimation;

    // A fourth-order Butterworth-type low-pass in two sections keeps the decimation free of aliases.
    antiAlias1.setLowPass (sampleRate, 0.42 * decimatedRate, 0.54);
    antiAlias2.setLowPass (sampleRate, 0.42 * decimatedRate, 1.31);
    dcBlock.setHighPass (decimatedRate, 60.0, 0.7071);
    antiAlias1.clear();
    antiAlias2.clear();
    dcBlock.clear();

    decimationCounter = 0;
    analysisRing.fill (0.0f);
    ringWrite = 0;
    hop = std::max (16, nearest (decimatedRate * 0.0058));
    hopCounter = 0;
    const int fastestLag = (int) std::floor (decimatedRate / 1100.0);
    minLag = fastestLag >= 3 ? fastestLag : 2;
    maxLag = std::min (longestLag, (int) std::ceil (decimatedRate / 75.0));
    yinBuffer.assign ((size_t) maxLag + 2, 1.0f);

    periods.reset();
    pitchNote = -1.0f;
    detectedHz = 0.0f;

    c900 = (float) (1.0 - std::exp (-2.0 * pi * 900.0 / sampleRate));
    smoothValue = 0.0f;
    marks.clear();
    lastMark = -1;
}

bool PitchTracker::takeDecimated (float y) noexcept
{
    analysisRing[(size_t) ringWrite] = analysisRing[(size_t) (ringWrite + ringSize)] = (float) dcBlock.process (y);
    ringWrite = (ringWrite + 1) & ringMask;

    if (++hopCounter < hop)
        return false;
    hopCounter = 0;

    analyse();
    return true;
}

void PitchTracker::analyse() noexcept
{
    // The reference frame is the newest 256 samples; every lag compares it with an older copy.
    const float* frame = analysisRing.data() + ringWrite + ringSize - frameLength;

    // Eight partial sums: one running sum would make every addition wait for the one before.
    double partial[8] {};
    for (int j = 0; j < frameLength; j += 8)
        for (int l = 0; l < 8; ++l)
            partial[l] += (double) frame[j + l] * frame[j + l];
    const double energy = ((partial[0] + partial[1]) + (partial[2] + partial[3]))
                        + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
    const double rms = std::sqrt (energy / frameLength);

    int tau = -1;
    if (rms >= silenceRms)
    {
        yinCurve (frame, frameLength, maxLag, -1, yinBuffer.data());
        tau = chooseLag();
    }

    if (tau >= 0)
        periods.accept ((float) decimation * refineLag (tau));
    else
        periods.miss();

    if (periods.isVoiced())
    {
        const auto hz = (float) (sampleRate / periods.getPeriod());
        pitchNote = 12.0f * std::log2 (hz / 440.0f) + 69.0f;
        detectedHz = hz;
    }
    else
    {
        pitchNote = -1.0f;
        detectedHz = 0.0f;
    }
}

int PitchTracker::chooseLag() const noexcept
{
    const float* d = yinBuffer.data();

    // A deep dip at a lag shorter than the range means the tone lies above it; its multiples inside
    // the range would otherwise pass for a confident lower octave.
    for (int tau = 1; tau < minLag; ++tau)
        if (d[tau] < confidentDip)
            return -1;

    const int tau = pickDip();

    // A dip still falling at the longest lag belongs to a tone below the range, not to the range's edge.
    if (tau == maxLag - 1 && d[maxLag] < d[tau])
        return -1;
    return tau;
}

int PitchTracker::pickDip() const noexcept
{
    const float* d = yinBuffer.data();

    for (int tau = minLag; tau < maxLag; ++tau)
    {
        if (d[tau] < confidentDip)
        {
            while (tau + 1 < maxLag && d[tau] > d[tau + 1])
                ++tau;
            return tau;
        }
    }

    // Nothing clearly periodic: settle for the deepest dip if it is still fairly deep.
    int best = -1;
    float bestValue = 1.0f;
    for (int tau = minLag; tau < maxLag; ++tau)
    {
        if (d[tau] < bestValue)
        {
            bestValue = d[tau];
            best = tau;
        }
    }
    return best >= 0 && bestValue < acceptableDip ? best : -1;
}

float PitchTracker::refineLag (int tau) const noexcept
{
    if (tau < 2 || tau >= maxLag - 1)
        return (float) tau;

    const double before = yinBuffer[(size_t) tau - 1];
    const double at = yinBuffer[(size_t) tau];
    const double after = yinBuffer[(size_t) tau + 1];
    const double curvature = before - 2.0 * at + after;
    if (std::abs (curvature) <= 1e-9)
        return (float) tau;

    // At a true dip the vertex lies within half a lag. Only at the shortest lag, where the dip may
    // lie below the searched range, can a nearly straight line throw it anywhere (even to a negative
    // period); such a fit says nothing, so the integer lag stands.
    const double offset = (before - after) * 0.5 / curvature;
    if (std::abs (offset) > 1.0)
        return (float) tau;
    return (float) (tau + offset);
}

void PitchTracker::appendMark (int64_t writePos, const float* smoothRing, int smoothMask) noexcept
{
    const bool voiced = periods.isVoiced();
    const float w = markSpacing();

    if (lastMark < 0)
    {
        marks.append ({ writePos, w, voiced });
        lastMark = writePos;
        return;
    }

    // Offsets are taken from lastMark (a whole sample), so rounding them is the same as rounding
    // the absolute positions while staying exact however long the stream runs.
    const double span = w;
    int64_t pos = lastMark + nearest (span);

    if (voiced)
    {
        const int64_t lo = lastMark + nearest (span - 0.25 * span);
        const int64_t hi = std::min (lastMark + nearest (span + 0.25 * span), writePos);
        float best = -1e9f;
        for (int64_t i = lo; i <= hi; ++i)
        {
            const float value = smoothRing[(size_t) (i & smoothMask)];
            if (value > best)
            {
                best = value;
                pos = i;
            }
        }
        pos = std::max (pos, lastMark + (int64_t) (0.5 * span));
    }

    marks.append ({ pos, w, voiced });
    lastMark = pos;
}
} // namespace lira
