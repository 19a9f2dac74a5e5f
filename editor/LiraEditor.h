#pragma once

#include "look/LiraLookAndFeel.h"
#include "model/SaveDebounce.h"
#include "panel/Content.h"
#include "panel/Layout.h"
#include "panel/WindowRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

class LiraProcessor;

/** The plug-in's window: scales the design-space panel uniformly, remembers the scale per instance and per user,
    optionally renders through OpenGL and drives the panel at 30 Hz. */
class LiraEditor : public juce::AudioProcessorEditor, private juce::Timer, private juce::OpenGLRenderer
{
public:
    static constexpr int designWidth = (int) lui::layout::designWidth;
    static constexpr int designHeight = (int) lui::layout::designHeight;
    static constexpr double aspectRatio = (double) designWidth / designHeight;
    static constexpr float minimumScale = 0.6f;
    static constexpr float maximumScale = 1.5f;
    static constexpr float defaultScale = 0.8f;
    static constexpr float absenceThreshold = 0.3f;
    static constexpr int refreshRateHz = 30;
    static constexpr double tickStepLimit = 0.1;
    /** "size.txt" is written once a resize has rested this long (and when the editor closes), not per resize step. */
    static constexpr double scaleWriteDelayMs = 500.0;

    explicit LiraEditor (LiraProcessor& processor);
    ~LiraEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Resizes the window to a scale clamped to 0.6 .. 1.5; the new size is persisted through `resized`. */
    void setScale (float newScale);

    /** Attaches or detaches the OpenGL context to match "gpu.txt", leaving it off where OpenGL renders in software. */
    void applyGpuSetting();

    float getScale() const noexcept { return scale; }
    /** True while the OpenGL context is attached to this editor (graphics acceleration on). */
    bool isOpenGLAttached() const noexcept { return openGLContext.getTargetComponent() == this; }
    lui::Content& getContent() noexcept { return *content; }

    /** The time step handed to the panel: never negative, never above `tickStepLimit`. */
    static double tickStep (double nowSeconds, double lastSeconds) noexcept;

private:
    void timerCallback() override;

    // The context reports its renderer once made; nothing is drawn through it but the panel.
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}
    float chooseInitialScale() const;
    void writeScaleIfPending();

    LiraProcessor& liraProcessor;
    juce::SharedResourcePointer<lui::WindowRendererLookAndFeel> windowRenderer;   // the window's, so it copies the panel's frame
    lui::SharedLookAndFeel lookAndFeel;   // the corner grip's, and what the panel's menus and dialogs share
    std::unique_ptr<lui::Content> content;
    float scale = defaultScale;
    double lastTickSeconds = 0.0;
    bool ready = false;
    lira::SaveDebounce scaleWrite { scaleWriteDelayMs };
    juce::OpenGLContext openGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiraEditor)
};
