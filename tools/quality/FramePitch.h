#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace lira::quality
{
/** One analysis frame: where its buffer starts in the signal, and the pitch found (0 = none). */
struct PitchFrame
{
    int bufferStart = 0;
    double hz = 0.0;
};

/** Frame-by-frame pitch by aubio's YIN, independent of LIRA's own tracker. The buffer is sized so
    the longest period expected fits its difference window with room to spare; a frame whose YIN
    curve never dips below the tolerance (or that is silent) has no pitch. */
class FramePitch
{
public:
    static constexpr int hop = 256;
    static constexpr float tolerance = 0.15f;
    static constexpr float silenceDb = -50.0f;

    FramePitch (double sampleRate, double lowestHz);

    /** A frame every hop, each on the buffer that ends there, from the first full buffer on.
        Frames for which wanted (bufferStart) is false are skipped, which saves their work; the
        others come out as aubio_pitch_do() would give them. */
    std::vector<PitchFrame> track (const std::vector<float>& signal, const std::function<bool (int bufferStart)>& wanted = {}) const;

    int bufferSize() const noexcept { return size; }

    /** The samples one YIN estimate rests on: the first half of the buffer compared with itself one
        period later. Returns the first sample and one past the last. */
    std::pair<int, int> samplesUsed (const PitchFrame& frame, double periodSamples) const noexcept;

private:
    double sampleRate;
    int size;
};
} // namespace lira::quality
