#include "editor/LiraEditor.h"

#include "editor/GpuChoice.h"
#include "engine/LiraProcessor.h"
#include "look/Palette.h"
#include "model/PluginState.h"
#include "model/UserSettings.h"

namespace
{
const juce::Identifier scaleProperty { lira::pluginState::scaleProperty };

double millisecondsNow() { return juce::Time::getMillisecondCounterHiRes(); }
double secondsNow() { return millisecondsNow() * 0.001; }
} // namespace

LiraEditor::LiraEditor (LiraProcessor& p)
    : AudioProcessorEditor (p), liraProcessor (p)
{
    setLookAndFeel (&lookAndFeel.get());
    content = std::make_unique<lui::Content> (p);
    content->onScaleChosen = [this] (float s) { setScale (s); };
    content->onGpuSettingChanged = [this] { applyGpuSetting(); };
    addAndMakeVisible (*content);

    const auto initialScale = chooseInitialScale();

    setResizable (true, true);
    setResizeLimits (juce::roundToInt (designWidth * minimumScale), juce::roundToInt (designHeight * minimumScale),
                     juce::roundToInt (designWidth * maximumScale), juce::roundToInt (designHeight * maximumScale));
    getConstrainer()->setFixedAspectRatio (aspectRatio);

    // Sizing runs `resized` while `ready` is false; the scale is persisted once, explicitly and at once, afterwards.
    scale = initialScale;
    setSize (juce::roundToInt (initialScale * designWidth), juce::roundToInt (initialScale * designHeight));
    ready = true;
    resized();
    writeScaleIfPending();

    lastTickSeconds = secondsNow();
    applyGpuSetting();
    startTimerHz (refreshRateHz);
}

LiraEditor::~LiraEditor()
{
    stopTimer();
    writeScaleIfPending();
    setLookAndFeel (nullptr);
    openGLContext.detach();
}

float LiraEditor::chooseInitialScale() const
{
    // The instance's own scale wins; the user's last scale fills in for an instance that has none.
    auto s = (float) (double) liraProcessor.uiState.getProperty (scaleProperty, {});
    if (! (s >= absenceThreshold))
        s = lira::readStoredScale();
    if (! (s >= absenceThreshold))
        s = defaultScale;
    return juce::jlimit (minimumScale, maximumScale, s);
}

void LiraEditor::paint (juce::Graphics& g)
{
    // Only what the opaque panel leaves uncovered (a host's size off the panel's proportions): the framework does not
    // leave a scaled child out of its parent's repaint, and every small panel repaint would fill under it again.
    juce::RectangleList<int> uncovered (getLocalBounds());
    uncovered.subtract (content->getBoundsInParent());
    g.setColour (lui::colourEditorBackground);
    g.fillRectList (uncovered);
}

void LiraEditor::resized()
{
    scale = (float) getWidth() / (float) designWidth;
    content->setTransform (juce::AffineTransform::scale (scale));
    content->setBounds (0, 0, designWidth, designHeight);

    if (ready && getWidth() > 0)
    {
        liraProcessor.uiState.setProperty (scaleProperty, (double) scale);
        scaleWrite.noteChange (millisecondsNow());
    }
}

void LiraEditor::writeScaleIfPending()
{
    if (! scaleWrite.isPending())
        return;
    scaleWrite.settle();
    lira::writeStoredScale (scale);
}

void LiraEditor::setScale (float newScale)
{
    const auto s = juce::jlimit (minimumScale, maximumScale, newScale);
    scale = s;
    setBounds (getX(), getY(), juce::roundToInt (s * designWidth), juce::roundToInt (s * designHeight));
}

void LiraEditor::applyGpuSetting()
{
    // "Attached" means bound to this editor; the native context itself only exists while the window shows.
    const auto wanted = lira::shouldDrawWithOpenGL (lira::isGpuEnabled(), lira::knownGLRenderer());
    if (wanted && ! isOpenGLAttached())
    {
        openGLContext.setRenderer (this);
        openGLContext.setComponentPaintingEnabled (true);
        openGLContext.attachTo (*this);
    }
    else if (! wanted && isOpenGLAttached())
    {
        openGLContext.detach();
    }
}

void LiraEditor::newOpenGLContextCreated()
{
    // On the OpenGL thread, with the new context current.
    const auto* name = juce::gl::glGetString (juce::gl::GL_RENDERER);
    const juce::String renderer (name != nullptr ? juce::String::fromUTF8 ((const char*) name) : juce::String());
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<LiraEditor> (this), renderer]
    {
        lira::rememberGLRenderer (renderer);
        if (editor != nullptr)
            editor->applyGpuSetting();
    });
}

double LiraEditor::tickStep (double nowSeconds, double lastSeconds) noexcept
{
    const auto dt = nowSeconds - lastSeconds;
    return dt > 0.0 ? juce::jmin (dt, tickStepLimit) : 0.0;
}

void LiraEditor::timerCallback()
{
    if (scaleWrite.takeDue (millisecondsNow()))
        lira::writeStoredScale (scale);

    const auto now = secondsNow();
    content->tick (tickStep (now, lastTickSeconds));
    lastTickSeconds = now;
}
