#pragma once

#include <complex>
#include <vector>

namespace lira
{
/** A forward complex FFT of 2^order points that is worked through a part at a time, so that no
    audio block has to carry a whole large transform.

    It runs the same radix-4 decimation in time as the engine juce::dsp::FFT falls back on where no
    platform library is built in (as on Linux): the same twiddles and the same butterflies in the same
    order, so the output equals that engine's to the bit. The parts are the sixteen transforms of a
    sixteenth of the points each, then the butterflies that join them, each a few. */
class SlicedFft
{
public:
    using Complex = std::complex<float>;

    static constexpr int minOrder = 5;
    static constexpr int maxOrder = 20;

    /** Allocates; order is kept within minOrder..maxOrder. */
    explicit SlicedFft (int order);

    int getSize() const noexcept { return size; }

    /** How many parts a transform takes: sixteen transforms of a sixteenth of the points, each
        about as costly as a join of four of them or a quarter of the last join. */
    static constexpr int numParts = 24;
    int getNumParts() const noexcept { return numParts; }

    /** Part `part` of the transform of input into output, two separate arrays of getSize() points.
        Parts 0 to getNumParts() - 1 must run in that order on the same arrays, untouched in between. */
    void performPart (int part, const Complex* input, Complex* output) const noexcept;

    /** The whole transform at once. */
    void perform (const Complex* input, Complex* output) const noexcept;

private:
    struct Factor
    {
        int radix, length;
    };

    /** A transform of a sixteenth of the points, or a run of butterflies that joins four of them. */
    struct Part
    {
        enum class Kind { sixteenth, join } kind;
        int inputOffset = 0, outputOffset = 0, stride = 1, length = 0, from = 0, to = 0;
    };

    void transform (const Complex* input, Complex* output, int stride, const Factor* factor) const noexcept;
    void butterfly2 (Complex* data, int stride, int length) const noexcept;
    void butterfly4 (Complex* data, int stride, int length, int from, int to) const noexcept;

    int size = 0;
    std::vector<Complex> twiddles;
    std::vector<Factor> factors;
    std::vector<Part> parts;
};
} // namespace lira
