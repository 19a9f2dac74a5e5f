#pragma once

#include "model/ParameterIds.h"
#include "panel/Layout.h"

#include <array>

namespace lui
{
/** The parameter each knob of a voice strip turns, top to bottom (suffixes for lira::ids::voice). */
inline constexpr std::array<const char*, layout::numVoiceKnobs> voiceKnobSuffixes { lira::ids::pan, lira::ids::tim,
                                                                                   lira::ids::hum, lira::ids::del };

/** The parameter each output knob turns, left to right. */
inline constexpr std::array<const char*, layout::numOutputKnobs> outputKnobIds { lira::ids::harm, lira::ids::width,
                                                                                lira::ids::dbl, lira::ids::air };
} // namespace lui
