#include "editor/GpuChoice.h"
#include "editor/LiraEditor.h"
#include "formats/LiraPlugin.h"
#include "model/HarmonyMode.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "model/UserSettings.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
/** Feeds pointer events into the window's peer, as the windowing system would, at design-unit positions. */
struct Pointer
{
    juce::ComponentPeer& peer;
    float scale;

    void send (juce::Point<float> design, juce::ModifierKeys mods)
    {
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, design * scale, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
        lira::test::pumpMessages (20);
    }

    void click (juce::Point<float> at)
    {
        send (at, {});
        send (at, juce::ModifierKeys::leftButtonModifier);
        send (at, {});
        lira::test::pumpMessages (450);   // past the double-click interval, so the next press is a fresh click
    }

    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        send (from, {});
        send (from, juce::ModifierKeys::leftButtonModifier);
        send ((from + to) / 2.0f, juce::ModifierKeys::leftButtonModifier);
        send (to, juce::ModifierKeys::leftButtonModifier);
        send (to, {});
    }
};
} // namespace

TEST (EditorPointer, RealWindowFollowsDragsClicksArrowsAndCompare)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (the suite runs under xvfb-run)";

    lira::test::TemporaryHome home;
    LiraPlugin processor;
    std::unique_ptr<LiraEditor> editor (dynamic_cast<LiraEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    lira::test::pumpMessages (1000);   // generous: the window must be mapped before the first event, even on a loaded machine
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    Pointer pointer { *peer, editor->getScale() };

    auto raw = [&] (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); };
    auto& pan = *processor.parameters.getParameter (lira::ids::voice (0, lira::ids::pan));

    // Hovering: the control's id and the pointing hand; elsewhere nothing and the normal cursor. On a loaded machine
    // the window can still be settling (its place arriving from the display server, which also sends the real
    // pointer's entry): the first hover is repeated for up to three seconds until the window answers it.
    auto& content = editor->getContent();
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        pointer.send ({ 1450.0f, 60.0f }, {});
        if (content.getHoverId() == 922)
            break;
        lira::test::pumpMessages (100);
    }
    EXPECT_EQ (content.getHoverId(), 922);
    EXPECT_TRUE (content.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    pointer.send ({ 440.0f, 530.0f }, {});
    EXPECT_EQ (content.getHoverId(), -1);
    EXPECT_TRUE (content.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Drag voice I's pan knob 60 units down: 0.3 of its range. The display server's own pointer can still send the
    // window an event of its own on a loaded machine (the window appearing under it), which ends a drag in the middle;
    // that is the test's pointer meeting the real one, so a drag cut short that way is tried again.
    float expectedPan = 0.0f;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        expectedPan = juce::jlimit (0.0f, 1.0f, pan.getValue() - 0.3f);
        pointer.drag ({ 905.0f, 360.0f }, { 905.0f, 420.0f });
        lira::test::pumpMessages (450);
        if (std::abs (pan.getValue() - expectedPan) <= 0.01f)
            break;
    }
    EXPECT_NEAR (pan.getValue(), expectedPan, 0.01f);

    pointer.click ({ 770.0f, 222.0f });                    // the chords tab
    EXPECT_EQ (raw (lira::ids::mode), lira::choiceValueOf (lira::HarmonyMode::chord));

    auto& presets = *processor.presetManager;
    const auto& factory = presets.getFactoryPresets();
    presets.applyFactoryPreset (0);
    pointer.click ({ 1120.0f, 65.0f });                    // next preset
    EXPECT_EQ (presets.getCurrentPresetName(), factory[1].name);
    pointer.click ({ 1080.0f, 65.0f });                    // previous
    EXPECT_EQ (presets.getCurrentPresetName(), factory[0].name);

    pointer.click ({ 1345.0f, 60.0f });                    // compare: A stored, B shown
    EXPECT_EQ (processor.compareSlot, 1);
    pointer.click ({ 1345.0f, 60.0f });
    EXPECT_EQ (processor.compareSlot, 0);

    // The settings menu's graphics item flips "gpu.txt", and the editor's context follows at once (staying off where
    // OpenGL has shown itself to render in software, as under Xvfb).
    const auto followsSetting = [&]
    { return editor->isOpenGLAttached() == lira::shouldDrawWithOpenGL (lira::isGpuEnabled(), lira::knownGLRenderer()); };
    const bool wanted = lira::isGpuEnabled();
    content.handleSettingsResult (4);
    EXPECT_EQ (lira::isGpuEnabled(), ! wanted);
    EXPECT_TRUE (followsSetting());
    content.handleSettingsResult (4);
    EXPECT_EQ (lira::isGpuEnabled(), wanted);
    EXPECT_TRUE (followsSetting());

    editor->removeFromDesktop();
}
