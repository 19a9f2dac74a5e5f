#pragma once

#include "panel/Layout.h"

/** Where each section of the panel may touch pixels, in design units: every painter stays inside its own area (its
    lines and glows included), so a repaint that does not reach an area can leave that painter out. */
namespace lui::sectionArea
{
inline const juce::Rectangle<int> header { 250, 22, 1322, 84 };
inline const juce::Rectangle<int> inputMeter { 52, 142, 266, 101 };
inline const juce::Rectangle<int> keyPanel { 562, 142, 256, 101 };
/** The pitch-class labels' ring is the orb's widest part. */
inline const juce::Rectangle<int> orb { 90, 188, 700, 684 };
inline juce::Rectangle<int> strip (int i)
{
    return { (int) layout::stripX (i), 158, 180, 650 };
}
/** Output knobs, output-mode switch and the two level meters. */
inline const juce::Rectangle<int> output { 136, 844, 692, 134 };
inline const juce::Rectangle<int> trace { 862, 866, 696, 110 };
} // namespace lui::sectionArea
