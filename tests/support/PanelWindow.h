#pragma once

#include "panel/Content.h"
#include "support/OfflineRunner.h"
#include "support/SungPhrase.h"

#include <juce_graphics/juce_graphics.h>

namespace lira::test
{
/** Stands in for the editor's window at a scale: keeps the pixels on screen and, like the window system, paints into
    them only the areas the panel's ticks asked for. */
class PanelWindow
{
public:
    /** The window's width is the editor's, scale x 1600 to the nearest pixel, and the panel's scale follows from it. */
    PanelWindow (lui::Content& content, float scale);

    /** Paints what the panel asked for since the last paint; returns how many pixels that covered. */
    int paintRequested();

    /** Paints the whole panel straight into the window, as every frame did before the panel kept its frame. */
    void paintWhole();

    /** A full repaint of the panel as it stands, into a fresh image of the window's size. */
    juce::Image repaintedInFull() const;

    const juce::Image& getImage() const noexcept { return image; }
    float getScale() const noexcept { return scale; }

private:
    lui::Content& content;
    float scale;
    juce::Image image;
};

/** Feeds a processor a sung phrase at 48 kHz, one editor frame (1/30 s) at a time. */
class FrameSinger
{
public:
    explicit FrameSinger (OfflineRunner& runner);

    /** Processes the next frame's worth of the phrase, or of silence. */
    void nextFrame (bool singing = true);

private:
    OfflineRunner& runner;
    SungPhrase phrase;
    long long position = 0;
};
} // namespace lira::test
