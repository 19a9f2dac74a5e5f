#pragma once

namespace lira
{
/** How many harmony voices LIRA has: the parameters, the engine, the analysis feed and the panel all have
    one set each per voice. */
inline constexpr int numVoices = 4;
} // namespace lira
