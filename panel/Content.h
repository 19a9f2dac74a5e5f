#pragma once

#include "editor/Assets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LiraProcessor;

namespace lui
{
/** The editor's one custom-painted panel, laid out and painted in the 1600 x 1000 design space. */
class Content : public juce::Component
{
public:
    explicit Content (LiraProcessor& processor);

    /** Called with a window scale chosen from the settings menu; the editor sets it. */
    std::function<void (float)> onScaleChosen;

    /** Advances the panel by dt seconds (already limited to 0 .. 0.1 by the editor) and repaints. */
    void tick (double dt);

    void paint (juce::Graphics& g) override;
    void resized() override {}

    double getClockSeconds() const noexcept { return clockSeconds; }
    const Assets& getAssets() const noexcept { return *assets; }

private:
    void paintBackground (juce::Graphics& g);

    LiraProcessor& processor;
    std::shared_ptr<Assets> assets;
    juce::Image cachedBackground;
    float cachedScale = -1.0f;
    double clockSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};
} // namespace lui
