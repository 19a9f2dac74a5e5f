#pragma once

namespace lira
{
/** Whether this CPU runs AVX2. Hot loops are built twice, for the x86-64 baseline and for AVX2
    without FMA: the same additions and multiplications in wider registers, so both builds give
    the same samples to the bit and a render never depends on the machine that made it. */
bool hasAvx2() noexcept;
} // namespace lira
