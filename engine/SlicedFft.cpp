#include "engine/SlicedFft.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace lira
{
SlicedFft::SlicedFft (int order)
{
    size = 1 << std::clamp (order, minOrder, maxOrder);

    // A quarter wave from cos and sin in double, the rest of the circle by symmetry, as the JUCE
    // engine builds it; the same floats down to the sign of each zero.
    twiddles.resize ((size_t) size);
    const double step = -2.0 * juce::MathConstants<double>::pi / (double) size;
    for (int i = 0; i < size / 4; ++i)
    {
        const double phase = i * step;
        twiddles[(size_t) i] = { (float) std::cos (phase), (float) std::sin (phase) };
    }
    for (int i = size / 4; i < size / 2; ++i)
    {
        const Complex other = twiddles[(size_t) (i - size / 4)];
        twiddles[(size_t) i] = { other.imag(), -other.real() };
    }
    twiddles[(size_t) size / 2] = { -1.0f, 0.0f };
    for (int i = size / 2; i < size; ++i)
        twiddles[(size_t) i] = std::conj (twiddles[(size_t) (size - i)]);

    // Radix 4 as long as it divides, then a last radix 2 for odd orders.
    for (int n = size; n > 1;)
    {
        const int radix = n % 4 == 0 ? 4 : 2;
        n /= radix;
        factors.push_back ({ radix, n });
    }

    // The two outermost radix-4 stages split the transform into sixteen independent ones; the
    // butterflies joining the last four, over all points, go in four runs of the same length.
    const int quarter = size / 4, sixteenth = size / 16;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            parts.push_back ({ Part::Kind::sixteenth, i + 4 * j, i * quarter + j * sixteenth, 16, 0, 0, 0 });
        parts.push_back ({ Part::Kind::join, 0, i * quarter, 4, sixteenth, 0, sixteenth });
    }
    for (int k = 0; k < 4; ++k)
        parts.push_back ({ Part::Kind::join, 0, 0, 1, quarter, k * sixteenth, (k + 1) * sixteenth });
}

void SlicedFft::performPart (int part, const Complex* input, Complex* output) const noexcept
{
    const Part& p = parts[(size_t) part];
    if (p.kind == Part::Kind::sixteenth)
        transform (input + p.inputOffset, output + p.outputOffset, p.stride, factors.data() + 2);
    else
        butterfly4 (output + p.outputOffset, p.stride, p.length, p.from, p.to);
}

void SlicedFft::perform (const Complex* input, Complex* output) const noexcept
{
    for (int part = 0; part < getNumParts(); ++part)
        performPart (part, input, output);
}

void SlicedFft::transform (const Complex* input, Complex* output, int stride, const Factor* factor) const noexcept
{
    const Factor f = *factor;
    Complex* const first = output;
    const Complex* const end = output + f.radix * f.length;

    if (f.length == 1)
    {
        for (; output < end; input += stride)
            *output++ = *input;
    }
    else
    {
        for (; output < end; input += stride, output += f.length)
            transform (input, output, stride * f.radix, factor + 1);
    }

    if (f.radix == 4)
        butterfly4 (first, stride, f.length, 0, f.length);
    else
        butterfly2 (first, stride, f.length);
}

void SlicedFft::butterfly2 (Complex* data, int stride, int length) const noexcept
{
    Complex* dataEnd = data + length;
    const Complex* twiddle = twiddles.data();
    for (int i = 0; i < length; ++i)
    {
        Complex s = *dataEnd;
        s *= *twiddle;
        twiddle += stride;
        *dataEnd++ = *data - s;
        *data++ += s;
    }
}

void SlicedFft::butterfly4 (Complex* data, int stride, int length, int from, int to) const noexcept
{
    const Complex* twiddle = twiddles.data();
    for (int i = from; i < to; ++i)
    {
        Complex* d = data + i;
        const Complex s0 = d[length] * twiddle[i * stride];
        const Complex s1 = d[2 * length] * twiddle[2 * i * stride];
        const Complex s2 = d[3 * length] * twiddle[3 * i * stride];
        Complex s3 = s0;
        s3 += s2;
        Complex s4 = s0;
        s4 -= s2;
        Complex s5 = *d;
        s5 -= s1;

        *d += s1;
        d[2 * length] = *d;
        d[2 * length] -= s3;
        *d += s3;
        d[length] = { s5.real() + s4.imag(), s5.imag() - s4.real() };
        d[3 * length] = { s5.real() - s4.imag(), s5.imag() + s4.real() };
    }
}
} // namespace lira
