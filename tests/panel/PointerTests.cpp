/*
 * Checks the panel's pointer handling at three levels. lui::controlAt maps panel coordinates to
 * control ids. The lui::gesture functions turn a drag, a wheel delta or a fader press into a value
 * clamped to [0, 1]. A lui::Content bound to a live LiraProcessor turns presses, drags,
 * double-clicks and wheel moves into parameter changes and actions. The Content tests call press,
 * then any dragTo steps, then release, and read the results back through the processor's
 * parameters, preset manager, key detection, feed flags and compare slots. GestureCounter listens
 * on one parameter to check that a press opens a host gesture and a release closes it.
 */
#include "engine/LiraProcessor.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "panel/Content.h"
#include "panel/ControlHitTest.h"
#include "panel/ControlIds.h"
#include "panel/PointerGestures.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
namespace control = lui::control;
namespace ids = lira::ids;

TEST (PanelHitTest, PointsGiveTheirControlsInOrder)
{
    struct Case { float x, y; int id; };
    // The expected edges fix the geometry. Knob (0, 0) is centred at x0 + 45 = 905, y 360, so 905
    // + 35.4 hits and 905 + 35.5 misses, because the distance must be strictly below 35.5. Voice 3
    // sits at x0 = 1392.5, each voice being 177.5 further right. Interval position k is centred at
    // x0 + 19 + 17k, so 921.5 lies exactly between positions 2 (913) and 3 (930).
    const Case cases[] {
        // Voice I (x0 = 860): knob circles reach 35.5 from their centres, the distance is strict.
        { 905.0f, 360.0f, control::voiceKnob (0, 0) }, { 905.0f, 630.0f, control::voiceKnob (0, 3) },
        { 905.0f + 35.4f, 360.0f, control::voiceKnob (0, 0) }, { 905.0f + 35.5f, 360.0f, control::none },
        { 905.0f, 360.0f + 35.5f, control::none },                                      // between two knob rows
        // Fader: 26 either side of x0 + 125, open at both ends in y.
        { 985.0f, 500.0f, control::voiceFader (0) }, { 1010.9f, 325.1f, control::voiceFader (0) },
        { 1011.0f, 500.0f, control::none }, { 985.0f, 325.0f, control::none }, { 985.0f, 775.0f, control::none },
        // Buttons, grown by 3 and half-open.
        { 869.5f, 784.5f, control::voiceSolo (0) }, { 910.4f, 815.4f, control::voiceSolo (0) },
        { 910.5f, 800.0f, control::none }, { 869.5f, 815.5f, control::none },
        { 914.5f, 800.0f, control::voiceMute (0) }, { 959.5f, 800.0f, control::voiceOn (0) },
        { 1010.4f, 800.0f, control::voiceOn (0) }, { 1010.5f, 800.0f, control::none },
        // Interval positions: exactly half-way between two hits neither.
        { 879.0f, 290.0f, control::intervalPosition (0, 0) }, { 1015.0f, 290.0f, control::intervalPosition (0, 8) },
        { 921.5f, 295.0f, control::none }, { 921.4f, 295.0f, control::intervalPosition (0, 2) },
        { 879.0f, 281.0f, control::none }, { 879.0f, 308.0f, control::none },
        // Display well, then the last voice.
        { 870.0f, 165.0f, control::voiceDisplay (0) }, { 1029.9f, 264.9f, control::voiceDisplay (0) },
        { 1030.0f, 200.0f, control::none },
        { 1392.5f + 45.0f, 450.0f, control::voiceKnob (3, 1) }, { 1392.5f + 125.0f, 700.0f, control::voiceFader (3) },
        { 1392.5f + 19.0f + 17.0f * 6.0f, 290.0f, control::intervalPosition (3, 6) },
        // Output knobs (radius 50) and the output-mode switch grown by 4.
        { 190.0f, 913.0f, control::outputKnob (0) }, { 580.0f + 49.9f, 913.0f, control::outputKnob (3) },
        { 580.0f + 50.0f, 913.0f, control::none }, { 671.0f, 896.0f, control::outModeSwitch },
        { 768.9f, 933.9f, control::outModeSwitch }, { 769.0f, 910.0f, control::none },
        // Header: the arrows, a gap between them, and the preset name further left.
        { 1066.0f, 47.0f, control::previousPreset }, { 1095.9f, 82.9f, control::previousPreset },
        { 1100.0f, 60.0f, control::none }, { 1104.0f, 60.0f, control::nextPreset },
        { 1134.0f, 60.0f, control::none }, { 570.0f, 45.0f, control::presetName }, { 989.9f, 84.9f, control::presetName },
        { 569.9f, 60.0f, control::none }, { 990.0f, 60.0f, control::none },
        { 1192.5f, 40.0f, control::saveButton }, { 1277.5f, 60.0f, control::none },
        { 1302.5f, 79.9f, control::compareButton }, { 1497.4f, 60.0f, control::bypassButton },
        { 1517.5f, 40.0f, control::menuButton }, { 1562.5f, 60.0f, control::none },
        // Key panel: detector readout, key name, tabs.
        { 715.0f, 146.0f, control::keyDetector }, { 810.9f, 167.9f, control::keyDetector },
        { 714.9f, 150.0f, control::none }, { 760.0f, 166.0f, control::keyDetector },   // the readout wins the overlap
        { 574.0f, 163.0f, control::keyName }, { 803.9f, 196.9f, control::keyName },
        { 574.0f, 213.0f, control::modeTab (0) }, { 648.0f, 220.0f, control::none },
        { 653.0f, 220.0f, control::modeTab (1) }, { 805.9f, 232.9f, control::modeTab (2) },
        { 700.0f, 233.0f, control::none },
        // Empty space.
        { 0.0f, 0.0f, control::none }, { 440.0f, 530.0f, control::none }, { 1599.0f, 999.0f, control::none },
    };
    // Streaming the coordinates makes a failure name the point that gave the wrong id.
    for (const auto& c : cases)
        EXPECT_EQ (lui::controlAt ({ c.x, c.y }), c.id) << c.x << ", " << c.y;
}

// The second argument of controlAt says whether the follow lamp is shown. When shown, the box from
// (726, 199) to just under (806, 211) answers; when hidden, the same points give none. Points just
// above or below the box give the key name or mode tab 2 either way, so the lamp never claims
// their area.
TEST (PanelHitTest, TheFollowLampAnswersOnlyWhileShownAndTakesNothingFromItsNeighbours)
{
    struct Case { float x, y; int shown, hidden; };
    const Case cases[] = {
        { 726.0f, 199.0f, control::followLamp, control::none }, { 805.9f, 210.9f, control::followLamp, control::none },
        { 725.9f, 205.0f, control::none, control::none }, { 760.0f, 211.0f, control::none, control::none },
        { 760.0f, 196.9f, control::keyName, control::keyName }, { 760.0f, 213.0f, control::modeTab (2), control::modeTab (2) },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (lui::controlAt ({ c.x, c.y }, true), c.shown) << c.x << ", " << c.y;
        EXPECT_EQ (lui::controlAt ({ c.x, c.y }, false), c.hidden) << c.x << ", " << c.y;
    }
}

TEST (PanelGestures, DragWheelAndFaderArithmetic)
{
    using namespace lui::gesture;
    // Knobs: 100 units up adds 0.5 (0.12 with shift); values stop at 0 and 1.
    EXPECT_NEAR (dragValue (false, 0.2f, 500.0f, 400.0f, false), 0.7f, 1e-6f);
    EXPECT_NEAR (dragValue (false, 0.2f, 500.0f, 400.0f, true), 0.32f, 1e-6f);
    // 50 down from 0.6 takes off 0.25, giving 0.35.
    EXPECT_NEAR (dragValue (false, 0.6f, 500.0f, 550.0f, false), 0.35f, 1e-6f);
    EXPECT_EQ (dragValue (false, 0.8f, 500.0f, 300.0f, false), 1.0f);
    EXPECT_EQ (dragValue (false, 0.1f, 500.0f, 700.0f, false), 0.0f);
    // Faders: 100 units down subtracts 0.25 (0.0625 with shift).
    EXPECT_NEAR (dragValue (true, 0.5f, 500.0f, 600.0f, false), 0.25f, 1e-6f);
    // In fine mode 100 down on a fader is 0.0625, so 0.5 falls to 0.4375.
    EXPECT_NEAR (dragValue (true, 0.5f, 500.0f, 600.0f, true), 0.4375f, 1e-6f);
    // 500 up would add 1.25; the result stops at 1.
    EXPECT_EQ (dragValue (true, 0.9f, 500.0f, 0.0f, false), 1.0f);
    // Wheel: 0.08 per unit of vertical delta.
    EXPECT_NEAR (wheelValue (0.5f, 0.25f), 0.52f, 1e-6f);
    // A wheel delta of 0.25 moves 0.25 × 0.08 = 0.02 either way, giving 0.52 and 0.48. A full unit
    // from 0.99 or 0.01 overshoots and is clamped.
    EXPECT_NEAR (wheelValue (0.5f, -0.25f), 0.48f, 1e-6f);
    EXPECT_EQ (wheelValue (0.99f, 1.0f), 1.0f);
    EXPECT_EQ (wheelValue (0.01f, -1.0f), 0.0f);
    // Fader press: within 16 units of the handle keeps the value, further jumps to the pointer.
    EXPECT_EQ (faderPressValue (0.5f, 560.0f), 0.5f);                  // handle at 550, 10 away
    EXPECT_EQ (faderPressValue (0.5f, 566.0f), 0.5f);                  // exactly 16: still kept
    // The expectations fit a 400-unit travel from y 750 (value 0) to y 350 (value 1). A press at y
    // 500 gives (750 − 500) / 400 = 0.625. Presses at 330 and 770 lie beyond the travel and clamp
    // to 1 and 0.
    EXPECT_NEAR (faderPressValue (0.5f, 500.0f), 0.625f, 1e-6f);       // 50 above
    EXPECT_EQ (faderPressValue (0.5f, 330.0f), 1.0f);                  // above the travel: clamped
    EXPECT_EQ (faderPressValue (0.5f, 770.0f), 0.0f);
}

/** Counts the change gestures a parameter announces. */
struct GestureCounter : public juce::AudioProcessorParameter::Listener
{
    // Reset by assigning an empty counter once the setup's own value change has been announced.
    int begun = 0, ended = 0, changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    // starting picks which count grows: true at a gesture's begin, false at its end.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
};

// Members are built in declaration order: the temporary home first, then the processor, then the
// Content bound to that processor.
struct PointerFixture : public ::testing::Test
{
    lira::test::TemporaryHome home;
    LiraProcessor processor;
    lui::Content content { processor };

    // Dereferences the lookup directly, so every id passed here must name an existing parameter.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }
    // Reads the unnormalised value, so step, mode and tab checks compare against plain numbers
    // such as 7 or 2.
    float raw (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float value) { processor.setParameterValue (id, value); }
};

TEST_F (PointerFixture, FaderPressJumpsOnlyWhenFarThenDragsFromTheNewValue)
{
    auto& lvl = parameter (ids::voice (1, ids::lvl));
    GestureCounter counter;
    lvl.addListener (&counter);
    lvl.setValueNotifyingHost (0.5f);   // handle at y 550
    counter = {};
    // Voice 1 starts 177.5 to the right of voice 0's x0 of 860, and its fader's centre line is x0
    // + 125.
    const float x = 860.0f + 177.5f + 125.0f;

    const float start = lvl.getValue();   // the level snaps to its grid, so values are compared within 1e-3
    // 10 units below the handle is within the 16-unit grab zone, so the press selects the fader
    // without moving it.
    content.pressAt ({ x, 560.0f });
    EXPECT_EQ (content.getDragId(), control::voiceFader (1));
    EXPECT_EQ (lvl.getValue(), start);
    // Release closes the first gesture, which is why ended is already 1 before the second release.
    content.release();

    // 50 above the handle is outside the grab zone, so the value jumps at once to (750 − 500) /
    // 400 = 0.625.
    content.pressAt ({ x, 500.0f });
    EXPECT_NEAR (lvl.getValue(), 0.625f, 1e-3f);
    content.dragTo (400.0f, false);                       // 100 up from the press
    // Travel is measured from the press point: 0.625 + 0.25 = 0.875.
    EXPECT_NEAR (lvl.getValue(), 0.875f, 1e-3f);
    content.dragTo (400.0f, true);
    // Fine mode recomputes from the value at the press, 0.625 + 0.0625 = 0.6875, not from the
    // 0.875 of the previous drag step.
    EXPECT_NEAR (lvl.getValue(), 0.6875f, 1e-3f);
    // Each press began a gesture, even the one that left the value where it was.
    EXPECT_EQ (counter.begun, 2);
    EXPECT_EQ (counter.ended, 1);                         // the gesture stays open during the drag
    content.release();
    EXPECT_EQ (counter.ended, 2);
    // Release also clears the drag target.
    EXPECT_EQ (content.getDragId(), control::none);

    content.dragTo (100.0f, false);                       // no drag in progress: nothing moves
    EXPECT_NEAR (lvl.getValue(), 0.6875f, 1e-3f);
    lvl.removeListener (&counter);
}

TEST_F (PointerFixture, KnobDragDoubleClickAndWheelGoThroughGestures)
{
    auto& pan = parameter (ids::voice (0, ids::pan));
    GestureCounter counter;
    pan.addListener (&counter);
    pan.setValueNotifyingHost (0.2f);
    counter = {};

    content.pressAt ({ 905.0f, 380.0f });                 // no jump for knobs
    EXPECT_FLOAT_EQ (pan.getValue(), 0.2f);
    // From the press at y 380 to y 280 is 100 up, so 0.2 + 0.5 = 0.7.
    content.dragTo (280.0f, false);
    EXPECT_NEAR (pan.getValue(), 0.7f, 1e-6f);
    // 380 up would add 1.9, so the value stops at 1.
    content.dragTo (0.0f, false);
    EXPECT_EQ (pan.getValue(), 1.0f);
    content.release();
    // Two drag steps between one press and one release still make exactly one gesture.
    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);

    auto& width = parameter (ids::width);
    width.setValueNotifyingHost (0.1f);
    // (320, 900) is 13 units above the centre of output knob 1, since the knobs lie 130 apart from
    // 190 to 580. The double-click takes the width from 0.1 to 0.7.
    content.doubleClickAt ({ 320.0f, 900.0f });
    EXPECT_NEAR (raw (ids::width), 0.7f, 1e-6f);
    // Each wheel unit moves the value 0.08: +0.25 gives 0.72, then −0.5 gives 0.68.
    content.wheelAt ({ 320.0f, 900.0f }, 0.25f);
    EXPECT_NEAR (width.getValue(), 0.72f, 1e-5f);
    content.wheelAt ({ 320.0f, 900.0f }, -0.5f);
    EXPECT_NEAR (width.getValue(), 0.68f, 1e-5f);

    content.wheelAt ({ 1200.0f, 60.0f }, 1.0f);           // a button ignores the wheel
    content.doubleClickAt ({ 440.0f, 530.0f });           // so does empty space
    EXPECT_NEAR (width.getValue(), 0.68f, 1e-5f);
    pan.removeListener (&counter);
}

TEST_F (PointerFixture, ButtonsToggleOnEachPressAndIntervalsSwitchTheVoiceOn)
{
    for (const char* suffix : { ids::solo, ids::mute, ids::on })
    {
        const auto id = ids::voice (2, suffix);
        const float before = raw (id);
        // Voice 2's x0 is 860 + 2 × 177.5 = 1215. Solo, mute and on are pressed 30, 75 and 125
        // past it, inside the button boxes that voice 0's hit-test cases bound.
        const float x = 860.0f + 177.5f * 2.0f + (suffix == ids::solo ? 30.0f : suffix == ids::mute ? 75.0f : 125.0f);
        content.pressAt ({ x, 800.0f });
        // The expected value is the opposite of the starting state, so the check holds whichever
        // default the button has.
        EXPECT_EQ (raw (id), before > 0.5f ? 0.0f : 1.0f) << id;
        content.pressAt ({ x, 800.0f });                  // a double-click is two presses: back as it was
        // The double-click event that follows the second press must not toggle a third time.
        content.doubleClickAt ({ x, 800.0f });
        EXPECT_EQ (raw (id), before) << id;
    }

    // Voice 1 is switched off first, so the press can be seen switching it back on.
    set (ids::voice (1, ids::on), 0.0f);
    // This is interval position 7 of voice 1, at x0 + 19 + 17 × 7.
    content.pressAt ({ 860.0f + 177.5f + 19.0f + 17.0f * 7.0f, 290.0f });
    EXPECT_EQ (raw (ids::voice (1, ids::step)), 7.0f);
    EXPECT_EQ (raw (ids::voice (1, ids::on)), 1.0f);

    const float step = raw (ids::voice (0, ids::step));
    content.pressAt ({ 921.5f, 295.0f });                 // half-way between two positions
    EXPECT_EQ (raw (ids::voice (0, ids::step)), step);
    // A press that hits nothing leaves no drag target behind.
    EXPECT_EQ (content.getDragId(), control::none);

    const float mode = raw (ids::outmode);
    // (720, 915) lies inside the output-mode switch, which the hit test bounds at x 671 to under
    // 769.
    content.pressAt ({ 720.0f, 915.0f });
    EXPECT_EQ (raw (ids::outmode), mode > 0.5f ? 0.0f : 1.0f);
    content.pressAt ({ 720.0f, 915.0f });
    EXPECT_EQ (raw (ids::outmode), mode);

    // Going 2, 1, 0 means each later press must move the mode off the tab the previous press set.
    for (int t : { 2, 1, 0 })
    {
        // Tab t is pressed at x 580 + 79t, y 220.
        content.pressAt ({ 580.0f + 79.0f * (float) t, 220.0f });
        EXPECT_EQ (raw (ids::mode), (float) t);
    }

    // The expectations take bypass to start at 0: one press sets it, the next clears it.
    content.pressAt ({ 1450.0f, 60.0f });
    EXPECT_EQ (raw (ids::bypass), 1.0f);
    content.pressAt ({ 1450.0f, 60.0f });
    EXPECT_EQ (raw (ids::bypass), 0.0f);
}

TEST_F (PointerFixture, KeyDetectorStartsAndCancels)
{
    auto& feed = processor.feed;
    // (760, 155) hits the key detector readout. A press while idle starts listening, raises both
    // feed flags and has no listened time yet.
    content.pressAt ({ 760.0f, 155.0f });
    EXPECT_TRUE (processor.getKeyDetection().isListening());
    EXPECT_TRUE (feed.keyDetectActive.load());
    EXPECT_TRUE (feed.keyDetectResetRequest.load());
    EXPECT_EQ (processor.getKeyDetection().getListenSeconds(), 0.0);

    // The reset request is cleared by hand, so the check after the cancel shows the cancel did not
    // set it.
    feed.keyDetectResetRequest.store (false);
    content.pressAt ({ 760.0f, 155.0f });
    EXPECT_FALSE (processor.getKeyDetection().isListening());
    EXPECT_FALSE (feed.keyDetectActive.load());
    EXPECT_FALSE (feed.keyDetectResetRequest.load());     // cancelling does not ask for a reset
}

TEST_F (PointerFixture, PresetArrowsStepThroughTheFactoryList)
{
    auto& presets = *processor.presetManager;
    const auto& factory = presets.getFactoryPresets();
    presets.applyFactoryPreset (0);
    content.pressAt ({ 1080.0f, 60.0f });                 // previous from the first wraps to the last
    EXPECT_EQ (presets.getCurrentPresetName(), factory.back().name);
    // The next arrow at x 1120 wraps from the last preset to the first, and the press after that
    // steps on to index 1.
    content.pressAt ({ 1120.0f, 60.0f });
    EXPECT_EQ (presets.getCurrentPresetName(), factory.front().name);
    content.pressAt ({ 1120.0f, 60.0f });
    EXPECT_EQ (presets.getCurrentPresetName(), factory[1].name);
}

TEST_F (PointerFixture, CompareStoresAThenSwapsAndNeverTouchesBypass)
{
    const juce::Point<float> compare { 1340.0f, 60.0f };
    const auto dbl = juce::String (ids::dbl);
    // dbl and bypass get distinct values, so the later checks show which of them a slot swap
    // brings back.
    set (dbl, 0.3f);
    set (ids::bypass, 1.0f);

    content.pressAt (compare);                            // A stored and copied to B; B shown; nothing audible changes
    EXPECT_EQ (processor.compareSlot, 1);
    ASSERT_TRUE (processor.compareSlotA.isValid());
    ASSERT_TRUE (processor.compareSlotB.isValid());
    EXPECT_TRUE (processor.compareSlotA.isEquivalentTo (processor.compareSlotB));
    EXPECT_NEAR (raw (dbl), 0.3f, 1e-6f);
    EXPECT_EQ (raw (ids::bypass), 1.0f);

    // Both are changed while B is shown; only dbl follows the compared state.
    set (dbl, 0.9f);
    set (ids::bypass, 0.0f);
    content.pressAt (compare);                            // B stored, A brought back; bypass stays as it is now
    EXPECT_EQ (processor.compareSlot, 0);
    EXPECT_NEAR (raw (dbl), 0.3f, 1e-6f);
    // A held bypass 1, yet bypass keeps its present 0 when A comes back.
    EXPECT_EQ (raw (ids::bypass), 0.0f);

    content.pressAt (compare);                            // and B again
    EXPECT_EQ (processor.compareSlot, 1);
    // B kept the 0.9 that the second press stored.
    EXPECT_NEAR (raw (dbl), 0.9f, 1e-6f);
    EXPECT_EQ (raw (ids::bypass), 0.0f);
}
TEST_F (PointerFixture, APressOnTheFollowLampSwitchesFollowingOnlyInChordMode)
{
    const juce::Point<float> lamp { 760.0f, 205.0f };
    // In scale and midi modes the lamp is hidden and (760, 205) hits nothing, so a press leaves
    // chFollow at 0.
    for (auto mode : { lira::HarmonyMode::scale, lira::HarmonyMode::midi })
    {
        set (ids::mode, lira::choiceValueOf (mode));
        content.pressAt (lamp);
        EXPECT_EQ (raw (ids::chFollow), 0.0f);
    }

    set (ids::mode, lira::choiceValueOf (lira::HarmonyMode::chord));
    // Once the mode is chord, Content's own controlAt reports the lamp at the same point.
    EXPECT_EQ (content.controlAt (lamp), control::followLamp);
    content.pressAt (lamp);
    // From then on each press toggles following.
    EXPECT_EQ (raw (ids::chFollow), 1.0f);
    content.pressAt (lamp);
    EXPECT_EQ (raw (ids::chFollow), 0.0f);
}
} // namespace
