#include "FramePitch.h"

// The YIN object itself is in aubio's unstable interface; Debian 12 ships aubio 0.4.9.
#define AUBIO_UNSTABLE 1
#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace lira::quality
{
namespace
{
    // aubio's objects are made and freed under one lock: planning an FFT is not thread-safe.
    std::mutex aubioObjects;

    struct YinDeleter
    {
        void operator() (aubio_pitchyin_t* p) const { std::lock_guard<std::mutex> lock (aubioObjects); del_aubio_pitchyin (p); }
    };
    struct VectorDeleter
    {
        void operator() (fvec_t* v) const { std::lock_guard<std::mutex> lock (aubioObjects); del_fvec (v); }
    };

    int nextPowerOfTwo (int n)
    {
        int p = 1;
        while (p < n)
            p *= 2;
        return p;
    }
} // namespace

FramePitch::FramePitch (double rate, double lowestHz)
    : sampleRate (rate), size (std::max (512, nextPowerOfTwo ((int) std::ceil (2.1 * rate / lowestHz))))
{
}

std::vector<PitchFrame> FramePitch::track (const std::vector<float>& signal, const std::function<bool (int)>& wanted) const
{
    // aubio_pitch_do() with "yin" slides each hop into its buffer, runs YIN on the whole buffer and
    // zeroes the pitch when the new hop is silent. The same steps here, on the wanted frames only:
    // YIN keeps nothing from one buffer to the next.
    std::unique_ptr<aubio_pitchyin_t, YinDeleter> yin;
    std::unique_ptr<fvec_t, VectorDeleter> buffer, out;
    {
        std::lock_guard<std::mutex> lock (aubioObjects);
        yin.reset (new_aubio_pitchyin ((uint_t) size));
        buffer.reset (new_fvec ((uint_t) size));
        out.reset (new_fvec (1));
    }
    aubio_pitchyin_set_tolerance (yin.get(), tolerance);
    fvec_t newestHop { (uint_t) hop, buffer->data + size - hop };

    std::vector<PitchFrame> frames;
    for (int end = size; end <= (int) signal.size(); end += hop)
    {
        const int start = end - size;
        if (wanted && ! wanted (start))
            continue;

        std::copy (signal.begin() + start, signal.begin() + end, buffer->data);
        aubio_pitchyin_do (yin.get(), buffer.get(), out.get());
        const float period = out->data[0];
        const float hz = period > 0.0f ? (float) ((uint_t) sampleRate / (period + 0.)) : 0.0f;
        const bool silent = aubio_silence_detection (&newestHop, silenceDb) == 1;

        const bool found = hz > 0.0f && ! silent && aubio_pitchyin_get_confidence (yin.get()) >= 1.0f - tolerance;
        frames.push_back ({ start, found ? (double) hz : 0.0 });
    }
    return frames;
}

std::pair<int, int> FramePitch::samplesUsed (const PitchFrame& frame, double periodSamples) const noexcept
{
    return { frame.bufferStart, frame.bufferStart + size / 2 + (int) std::ceil (periodSamples) };
}
} // namespace lira::quality
