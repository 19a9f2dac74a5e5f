#pragma once

#include "panel/Layout.h"
#include "panel/PanelTexts.h"

#include <juce_graphics/juce_graphics.h>

namespace lui
{
/** The latency in milliseconds with at most six significant digits and no trailing zeros: 28, 28.1179. */
juce::String latencyText (float latencyMs);

/** The header's fixed boxes. */
inline const FixedText presetLabelText { { 574.0f, 33.0f, 562.0f, 14.0f }, Face::mono, 9.5f, 0.3f };
inline const FixedText presetNameText { { 574.0f, 51.0f, 380.0f, 34.0f }, Face::light, 24.0f };
inline const FixedText previousArrowText { layout::previousPresetArrow, Face::light, 26.0f };
inline const FixedText nextArrowText { layout::nextPresetArrow, Face::light, 26.0f };
inline const FixedText latencyReadoutText { { 906.0f, 33.0f, 130.0f, 14.0f }, Face::mono, 9.5f, 0.2f };
inline const FixedText savedNoticeText { { 906.0f, 63.0f, 130.0f, 16.0f }, Face::mono, 10.0f, 0.2f };
inline const FixedText compareLetterText { { 1302.5f, 51.0f, 85.0f, 28.0f }, Face::medium, 14.0f };

/** "LAT 28.1179 ms". */
juce::String latencyLine (float latencyMs);

/** The preset's name as the header shows it: whole when it fits its box, otherwise cut short with an ellipsis. */
juce::String presetNameLine (const Assets& assets, const juce::String& name);
} // namespace lui
