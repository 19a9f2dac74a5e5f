#pragma once

#include "look/Assets.h"
#include "model/HarmonyMode.h"
#include "model/VoiceCount.h"
#include "panel/AreaParameters.h"
#include "panel/GlowImage.h"
#include "panel/OrbitOutlines.h"
#include "panel/PanelFrame.h"
#include "panel/PrerenderedLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class LiraProcessor;

namespace lui
{
struct FollowView;

/** The editor's one custom-painted panel, laid out and painted in the 1600 x 1000 design space.
    Each section's painter lives in its own file (InputSection, KeyPanel, HarmonyOrb, VoiceStrips,
    HeaderSection, OutputSection); this class holds the animation state they share. */
class Content : public juce::Component
{
public:
    static constexpr int levelHistorySize = 120;

    explicit Content (LiraProcessor& processor);

    /** Called with a window scale chosen from the settings menu; the editor sets it. */
    std::function<void (float)> onScaleChosen;

    /** Called after the settings menu flipped graphics acceleration in "gpu.txt"; the editor follows it. */
    std::function<void()> onGpuSettingChanged;

    /** Advances the panel by dt seconds (already limited to 0 .. 0.1 by the editor) and asks for a repaint of the
        areas whose pixels changed since the frame on screen, nothing when nothing moved. */
    void tick (double dt);

    // Pointer handling (ContentPointer.cpp): knobs and faders drag vertically, buttons act on the press.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** Brings the kept frame up to date (only what changed) and draws it. */
    void paint (juce::Graphics& g) override;
    void resized() override {}

    /** Paints the whole panel in design units, leaving out the sections that lie outside `where`. `deviceClip` is the
        context's clip in device pixels when it is one known rectangle (the kept frame's repaints), or empty. */
    void paintPanel (juce::Graphics& g, const juce::RectangleList<int>& where, juce::Rectangle<int> deviceClip = {});

    /** The background picture resampled to `deviceScale` device pixels per design unit, kept for the next call. */
    const juce::Image& backgroundAt (float deviceScale);

    /** What each area of the panel shows now: its place and a digest of the values it is drawn from
        (ShownAreas.cpp). The list always has the same areas in the same order. */
    std::vector<ShownArea> shownAreas() const;

    /** The design-space areas the ticks since the last paint asked to repaint. */
    const juce::RectangleList<int>& getRequestedAreas() const noexcept { return requestedAreas; }
    const PanelFrame& getFrame() const noexcept { return frame; }

    // What the pointer handlers do, by position in design units; the overrides only unpack the event.
    void pressAt (juce::Point<float> p);
    void dragTo (float y, bool shift);
    void release();
    void doubleClickAt (juce::Point<float> p);
    void wheelAt (juce::Point<float> p, float deltaY);

    /** The control id under a point in design units, -1 for none. */
    int controlAt (juce::Point<float> p) const noexcept;

    /** Sets a switch parameter to off when it is on, otherwise on. */
    void toggleParameter (const juce::String& parameterId);

    // Menus and dialogs (ContentMenus.cpp). Each menu is built when it opens; its result comes back later to the
    // matching handler, and only while this panel exists. The handlers are public so they can be driven directly.
    void showVoiceStepMenu (int voice);
    void showPresetMenu();
    void showKeyMenu();
    void showSettingsMenu();
    void showSavePresetDialog();
    void showAboutBox();

    void handleVoiceStepResult (int voice, int result);
    void handlePresetResult (const juce::Array<juce::File>& userFiles, int result);
    void handleKeyResult (lira::HarmonyMode mode, int result);
    void handleSettingsResult (int result);
    /** The save dialog's outcome: 1 saves under the typed name, anything else does nothing. */
    void handleSaveResult (int result, const juce::String& typedName);

    /** Wraps a result handler so that it reaches this panel only while the panel exists. */
    std::function<void (int)> resultForThisPanel (std::function<void (Content&, int)> onResult);

    /** What following the chord source shows now: the key panel's name, lamp and status, and the orb's chord. */
    FollowView followNow() const;

    /** Starts a fresh key detection; the processor runs it to its end, editor or not. */
    void startKeyDetection();

    const Assets& getAssets() const noexcept { return *assets; }

    // Read-only views of the animation state, for the pointer handling and for tests.
    double getClockSeconds() const noexcept { return clockSeconds; }
    const std::array<float, levelHistorySize>& getLevelHistory() const noexcept { return levelHistory; }
    int getLevelHistoryWrite() const noexcept { return levelHistoryWrite; }
    const std::array<float, lira::numVoices>& getOrbitPhase() const noexcept { return orbitPhase; }
    const std::array<float, lira::numVoices>& getVoiceGlow() const noexcept { return voiceGlow; }
    float getInputGlow() const noexcept { return inputGlow; }
    float getDimFactor() const noexcept { return dimFactor; }
    float getTraceCentre() const noexcept { return traceCentre; }
    float getCachedScale() const noexcept { return cachedScale; }
    const juce::Image& getCachedBackground() const noexcept { return cachedBackground; }

    int getHoverId() const noexcept { return hoverId; }
    int getDragId() const noexcept { return dragId; }
    void setHoverId (int id) noexcept { hoverId = id; }
    void setDragId (int id) noexcept { dragId = id; }

    /** Shows the "saved" notice until the millisecond counter reaches `until`. */
    void setSavedNoticeUntil (juce::uint32 until) noexcept { savedNoticeUntil = until; }

private:
    juce::RangedAudioParameter* parameterOf (int id) const;
    void showMenu (juce::PopupMenu menu, juce::Rectangle<int> designArea, std::function<void (Content&, int)> onResult);

    void paintBackground (juce::Graphics& g);
    void paintOverBackground (juce::Graphics& g, const juce::RectangleList<int>& where);
    void paintHeader (juce::Graphics& g);
    void paintInputMeter (juce::Graphics& g);
    void paintKeyPanel (juce::Graphics& g);
    void paintOrb (juce::Graphics& g);
    void paintOrbit (juce::Graphics& g, int voice, bool front);
    void paintSatellite (juce::Graphics& g, int voice, bool front);
    void paintVoiceStrip (juce::Graphics& g, int voice);
    void paintOutputSection (juce::Graphics& g);
    void paintLiveTrace (juce::Graphics& g);
    void paintValueBubble (juce::Graphics& g);

    LiraProcessor& processor;
    SharedAssets assets;
    AreaParameters areaParameters;
    juce::Image cachedBackground;
    float cachedScale = -1.0f;
    double clockSeconds = 0.0;
    std::array<float, levelHistorySize> levelHistory {};
    int levelHistoryWrite = 0;
    std::array<float, lira::numVoices> orbitPhase { 0.6f, 2.3f, 4.0f, 5.7f };
    std::array<float, lira::numVoices> voiceGlow {};
    float inputGlow = 0.0f;
    float dimFactor = 1.0f;
    float traceCentre = 64.0f;
    int hoverId = -1;
    int dragId = -1;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;
    juce::uint32 savedNoticeUntil = 0;

    PanelFrame frame;
    juce::RectangleList<int> requestedAreas;
    juce::Rectangle<int> paintDeviceClip; // during paintPanel: its device clip, or empty when not known

    // The orb's two wide glows, pre-rendered at the device scale (see GlowImage).
    GlowImage outerGlow;
    GlowImage innerGlow;
    OrbitOutlines orbitOutlines;
    PrerenderedLayer sphereLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};
} // namespace lui
