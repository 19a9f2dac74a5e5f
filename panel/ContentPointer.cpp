/*
 * Turns pointer events into parameter changes and actions. The mouse overrides only unpack the
 * event into design-unit positions for pressAt, dragTo, release, doubleClickAt and wheelAt, which
 * find the control with controlAt. Controls backed by a parameter are dragged: pressAt opens a
 * change gesture and records the starting value and height, dragTo writes values worked out from
 * those, and release closes the gesture. dragId carries the control between these calls and also
 * picks the value bubble. Every other control acts on the press: it toggles a switch, picks a
 * step, steps presets, switches compare slots, runs key detection or opens a menu.
 */
#include "panel/Content.h"

#include "engine/LiraProcessor.h"
#include "model/CompareSlots.h"
#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "panel/ControlHitTest.h"
#include "panel/ControlIds.h"
#include "panel/Layout.h"
#include "panel/PanelDrawing.h"
#include "panel/PointerGestures.h"

namespace lui
{
namespace
{
// Every id from the first voice's fader to the last voice's fader counts as a fader, so this test
// needs the fader ids to form one unbroken run.
bool isFader (int id) noexcept { return id >= control::voiceFader (0) && id <= control::voiceFader (lira::numVoices - 1); }

/** Runs one complete change gesture around a single write, so the host records it as one edit. */
void writeInGesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}
} // namespace

int Content::controlAt (juce::Point<float> p) const noexcept
{
    // The follow lamp can be hit only while the harmony mode is chord.
    return lui::controlAt (p, lira::harmonyModeAt (areaParameters.harmonyMode.index()) == lira::HarmonyMode::chord);
}

juce::RangedAudioParameter* Content::parameterOf (int id) const
{
    // Controls with no parameter, such as buttons and menu areas, give nullptr; pressAt then falls
    // through to the button actions, and dragTo and release do nothing.
    if (const auto cp = parameterForControl (id))
        return processor.parameters.getParameter (cp->parameterId);
    return nullptr;
}

void Content::toggleParameter (const juce::String& parameterId)
{
    // An unknown id changes nothing; otherwise the value is read as a switch, on above 0.5, and
    // the opposite is written.
    const auto* raw = processor.parameters.getRawParameterValue (parameterId);
    if (raw == nullptr)
        return;
    processor.setParameterValue (parameterId, raw->load() > 0.5f ? 0.0f : 1.0f);
}

void Content::startKeyDetection()
{
    processor.startKeyDetection();
}

void Content::mouseMove (const juce::MouseEvent& e)
{
    hoverId = controlAt (e.position);
    setMouseCursor (hoverId >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void Content::mouseExit (const juce::MouseEvent&) { hoverId = control::none; }

void Content::mouseDown (const juce::MouseEvent& e) { pressAt (e.position); }
void Content::mouseDrag (const juce::MouseEvent& e) { dragTo (e.position.y, e.mods.isShiftDown()); }
void Content::mouseUp (const juce::MouseEvent&) { release(); }
void Content::mouseDoubleClick (const juce::MouseEvent& e) { doubleClickAt (e.position); }
void Content::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) { wheelAt (e.position, wheel.deltaY); }

void Content::pressAt (juce::Point<float> point)
{
    // Cleared first, so a press on a button or on empty space leaves no drag running for dragTo
    // and release.
    dragId = control::none;
    const int id = controlAt (point);
    const float y = point.y;
    if (auto* p = parameterOf (id))
    {
        dragId = id;
        // This gesture stays open until release, so every write from the following drags belongs
        // to one host edit.
        p->beginChangeGesture();
        if (isFader (id))
        {
            // A fader may jump to the pressed height; it is written only when the value differs,
            // so a press on the current position sends the host nothing.
            const float value = p->getValue();
            const float pressed = gesture::faderPressValue (value, y);
            if (pressed != value)
                p->setValueNotifyingHost (pressed);
        }
        // Read after the possible jump, so a drag on a fader moves relative to the pressed value.
        dragStartValue = p->getValue();
        dragStartY = y;
        return;
    }

    using namespace lira;
    auto& presets = *processor.presetManager;
    for (int i = 0; i < lira::numVoices; ++i)
    {
        if (id == control::voiceSolo (i))
            return toggleParameter (ids::voice (i, ids::solo));
        if (id == control::voiceMute (i))
            return toggleParameter (ids::voice (i, ids::mute));
        if (id == control::voiceOn (i))
            return toggleParameter (ids::voice (i, ids::on));
        if (id == control::voiceDisplay (i))
            return showVoiceStepMenu (i);
        for (int j = 0; j < layout::numSteps; ++j)
        {
            if (id == control::intervalPosition (i, j))
            {
                // Choosing an interval also switches the voice on.
                processor.setParameterValue (ids::voice (i, ids::step), (float) j);
                // The voice is switched on only when it is off, so an already sounding voice gets
                // no extra write.
                if (readParameter (processor.parameters, ids::voice (i, ids::on)) <= 0.5f)
                    processor.setParameterValue (ids::voice (i, ids::on), 1.0f);
                return;
            }
        }
    }

    for (int t = 0; t < numHarmonyModes; ++t)
        if (id == control::modeTab (t))
            return processor.setParameterValue (ids::mode, choiceValueOf (harmonyModeAt (t)));

    switch (id)
    {
        case control::outModeSwitch:
            // Flips the output mode by reading it as a switch, off above 0.5 and on otherwise.
            processor.setParameterValue (ids::outmode, readParameter (processor.parameters, ids::outmode) > 0.5f ? 0.0f : 1.0f);
            break;
        case control::previousPreset: presets.stepPreset (-1); break;
        case control::nextPreset: presets.stepPreset (+1); break;
        case control::compareButton:
            switchCompareSlot (processor.parameters, processor.compareSlotA, processor.compareSlotB, processor.compareSlot);
            break;
        case control::bypassButton: toggleParameter (ids::bypass); break;
        case control::followLamp: toggleParameter (ids::chFollow); break;
        case control::keyDetector:
            // The same control stops a detection that is listening and starts one otherwise.
            if (processor.getKeyDetection().isListening())
                processor.cancelKeyDetection();
            else
                startKeyDetection();
            break;
        case control::presetName: showPresetMenu(); break;
        case control::saveButton: showSavePresetDialog(); break;
        case control::menuButton: showSettingsMenu(); break;
        case control::keyName: showKeyMenu(); break;
        default: break;   // empty space
    }
}

void Content::dragTo (float y, bool shift)
{
    // With no drag running, dragId is none, no parameter is found, and the move is ignored.
    if (auto* p = parameterOf (dragId))
        p->setValueNotifyingHost (gesture::dragValue (isFader (dragId), dragStartValue, dragStartY, y, shift));
}

void Content::release()
{
    // Closes the gesture only for a drag that pressAt opened on a parameter; dragId is cleared in
    // every case.
    if (auto* p = parameterOf (dragId))
        p->endChangeGesture();
    dragId = control::none;
}

void Content::doubleClickAt (juce::Point<float> point)
{
    // A double-click puts the parameter back to its default value as one host edit.
    if (auto* p = parameterOf (controlAt (point)))
        writeInGesture (*p, p->getDefaultValue());
}

void Content::wheelAt (juce::Point<float> point, float deltaY)
{
    // A wheel step changes the current value as one host edit; gesture::wheelValue works out the
    // new value from the wheel delta.
    if (auto* p = parameterOf (controlAt (point)))
        writeInGesture (*p, gesture::wheelValue (p->getValue(), deltaY));
}
} // namespace lui
