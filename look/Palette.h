#pragma once

#include "model/VoiceCount.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace lui
{
/** Colours shared by the editor and every painter (ARGB). */
inline const juce::Colour colourEditorBackground { 0xff050608u };
inline const juce::Colour colourIce { 0xffe6f7ffu };
inline const juce::Colour colourMist { 0x8cc8e6f0u };
inline const juce::Colour colourCyan { 0xff7fd8ffu };
inline const juce::Colour colourMint { 0xff7affc4u };
inline const juce::Colour colourAmber { 0xffffc76au };
inline const juce::Colour colourWhite { 0xffffffffu };

/** One colour per harmony voice, voices I to IV: cyan, violet, mint, orange. */
inline const std::array<juce::Colour, lira::numVoices> voiceColours { juce::Colour (0xff7fd8ffu), juce::Colour (0xffb59bffu),
                                                       juce::Colour (0xff7affc4u), juce::Colour (0xffffb27au) };
} // namespace lui
