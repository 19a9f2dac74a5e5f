#include "FramePitch.h"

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

    struct PitchDeleter
    {
        void operator() (aubio_pitch_t* p) const { std::lock_guard<std::mutex> lock (aubioObjects); del_aubio_pitch (p); }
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

std::vector<PitchFrame> FramePitch::track (const std::vector<float>& signal) const
{
    std::unique_ptr<aubio_pitch_t, PitchDeleter> yin;
    std::unique_ptr<fvec_t, VectorDeleter> in, out;
    {
        std::lock_guard<std::mutex> lock (aubioObjects);
        yin.reset (new_aubio_pitch ("yin", (uint_t) size, (uint_t) hop, (uint_t) sampleRate));
        in.reset (new_fvec ((uint_t) hop));
        out.reset (new_fvec (1));
    }
    aubio_pitch_set_unit (yin.get(), "Hz");
    aubio_pitch_set_tolerance (yin.get(), tolerance);
    aubio_pitch_set_silence (yin.get(), silenceDb);

    std::vector<PitchFrame> frames;
    for (int end = hop; end <= (int) signal.size(); end += hop)
    {
        std::copy (signal.begin() + end - hop, signal.begin() + end, in->data);
        aubio_pitch_do (yin.get(), in.get(), out.get());
        if (end < size)
            continue; // the buffer still holds the zeros it started with

        const bool found = out->data[0] > 0.0f && aubio_pitch_get_confidence (yin.get()) >= 1.0f - tolerance;
        frames.push_back ({ end - size, found ? (double) out->data[0] : 0.0 });
    }
    return frames;
}

std::pair<int, int> FramePitch::samplesUsed (const PitchFrame& frame, double periodSamples) const noexcept
{
    return { frame.bufferStart, frame.bufferStart + size / 2 + (int) std::ceil (periodSamples) };
}
} // namespace lira::quality
