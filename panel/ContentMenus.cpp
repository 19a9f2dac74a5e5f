/*
 * Builds the panel's popup menus and save dialog, shows them without blocking, and turns each
 * chosen item id into a parameter write, a preset action, a setting change or an editor callback.
 * Each show method builds its menu from the processor's current state and passes showMenu the
 * design-space area it opens from, plus a handler bound to whatever that menu was built for: the
 * voice, the listed files or the harmony mode. resultForThisPanel then routes the chosen id to
 * that handler, but only while the panel still exists.
 */
#include "panel/Content.h"

#include "engine/LiraProcessor.h"
#include "look/LiraLookAndFeel.h"
#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"
#include "model/UserSettings.h"
#include "panel/AboutBox.h"
#include "panel/Menus.h"
#include "panel/SaveDialog.h"

namespace lui
{
std::function<void (int)> Content::resultForThisPanel (std::function<void (Content&, int)> onResult)
{
    // The callback holds the panel weakly: a menu still open when the editor closes drops its result.
    return [panel = juce::Component::SafePointer<Content> (this), onResult = std::move (onResult)] (int result)
    {
        if (auto* c = panel.getComponent())
            onResult (*c, result);
    };
}

void Content::showMenu (juce::PopupMenu menu, juce::Rectangle<int> designArea,
                        std::function<void (Content&, int)> onResult)
{
    // The panel as the target makes the framework scale the menu with it, so its sizes are design units; the
    // look stays alive with the menu's callback.
    const SharedLookAndFeel look;
    menu.setLookAndFeel (&look.get());
    // The target area is turned from panel coordinates into screen coordinates, and the minimum
    // width keeps the menu at least as wide as the area it opens from.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (localAreaToGlobal (designArea))
                             .withMinimumWidth (designArea.getWidth());
    menu.showMenuAsync (options, [look, deliver = resultForThisPanel (std::move (onResult))] (int n) { deliver (n); });
}

void Content::showVoiceStepMenu (int voice)
{
    showMenu (menu::toPopupMenu (menu::voiceStepMenu (processor.parameters, voice)), menu::voiceStepTarget (voice),
              [voice] (Content& c, int n) { c.handleVoiceStepResult (voice, n); });
}

void Content::showPresetMenu()
{
    // The files are listed once and captured with the handler, so a chosen index points into the
    // same list the menu showed, even if the folder changes while the menu is open.
    const auto files = lira::PresetManager::listUserPresets();
    showMenu (menu::toPopupMenu (menu::presetMenu (*processor.presetManager, files)), menu::presetTarget,
              [files] (Content& c, int n) { c.handlePresetResult (files, n); });
}

void Content::showKeyMenu()
{
    // The mode is read when the menu opens and is captured, so the result goes to the chord
    // parameters or the key parameters that the menu was built for, even if the mode changes
    // meanwhile.
    const auto mode = lira::harmonyModeAt ((int) lira::readParameter (processor.parameters, lira::ids::mode));
    showMenu (menu::toPopupMenu (menu::keyMenu (processor.parameters, mode)), menu::keyTarget,
              [mode] (Content& c, int n) { c.handleKeyResult (mode, n); });
}

void Content::showSettingsMenu()
{
    showMenu (menu::toPopupMenu (menu::settingsMenu (processor.parameters, lira::isGpuEnabled())), menu::settingsTarget,
              [] (Content& c, int n) { c.handleSettingsResult (n); });
}

void Content::showSavePresetDialog()
{
    juce::Component::SafePointer<Content> panel (this);
    showSaveDialog (*this, processor.presetManager->getCurrentPresetName(),
                    [panel] (int result, const juce::String& typedName)
                    {
                        if (auto* c = panel.getComponent())   // the editor may have closed meanwhile
                            c->handleSaveResult (result, typedName);
                    });
}

void Content::showAboutBox() { lui::showAboutBox (*this); }

void Content::handleVoiceStepResult (int voice, int n)
{
    // An id that is not one of the interval items gives no choice, and nothing is written.
    const auto interval = menu::intervalItems.choiceAt (n);
    if (! interval)
        return;
    // The step is written first and then the voice is switched on, so picking an interval from the
    // menu also makes it sound.
    processor.setParameterValue (lira::ids::voice (voice, lira::ids::step), (float) *interval);
    processor.setParameterValue (lira::ids::voice (voice, lira::ids::on), 1.0f);
}

void Content::handlePresetResult (const juce::Array<juce::File>& userFiles, int n)
{
    auto& presets = *processor.presetManager;
    // The id is tried against the factory items, then the user items, then the fixed ids; after
    // either kind of load, compareSlot goes back to 0.
    if (const auto factoryIndex = menu::factoryPresetItems.choiceAt (n))
    {
        presets.applyFactoryPreset (*factoryIndex);
        processor.compareSlot = 0;
    }
    else if (const auto fileIndex = menu::userPresetItems.choiceAt (n))
    {
        // An index outside the captured list loads nothing; for example, 5 with three files
        // listed.
        if (juce::isPositiveAndBelow (*fileIndex, userFiles.size()))
        {
            presets.loadUserPreset (userFiles[*fileIndex]);
            processor.compareSlot = 0;
        }
    }
    else if (n == menu::savePreset)
        showSavePresetDialog();
    else if (n == menu::openPresetsFolder)
        menu::openInFileManager (lira::PresetManager::getPresetsFolder());
}

void Content::handleKeyResult (lira::HarmonyMode mode, int n)
{
    using namespace lira;
    if (const auto note = menu::keyNoteItems.choiceAt (n))
        processor.setParameterValue (mode == HarmonyMode::chord ? ids::chRoot : ids::root, (float) *note);
    else if (const auto kind = menu::keyKindItems.choiceAt (n))
        processor.setParameterValue (mode == HarmonyMode::chord ? ids::chType : ids::scale, (float) *kind);
    else if (n == menu::startDetection)
        startKeyDetection();
}

void Content::handleSettingsResult (int n)
{
    if (n == menu::settingsOpenFolder)
        menu::openInFileManager (lira::PresetManager::getPresetsFolder());
    else if (n == menu::settingsAbout)
        showAboutBox();
    else if (n == menu::settingsGpu)
    {
        // Writes the opposite of the current setting and then lets the editor react, if it set a
        // handler.
        lira::writeGpuSetting (! lira::isGpuEnabled());
        if (onGpuSettingChanged)
            onGpuSettingChanged();
    }
    else if (const auto percent = menu::windowSizeItems.choiceAt (n))
    {
        // A percentage item becomes a scale factor; for example, 150 gives 1.5.
        if (onScaleChosen)
            onScaleChosen ((float) *percent / 100.0f);
    }
    else if (const auto glideMs = menu::glideItems.choiceAt (n))
        processor.setParameterValue (lira::ids::glide, (float) *glideMs);
}

void Content::handleSaveResult (int result, const juce::String& typedName)
{
    if (result != 1)
        return;
    auto& presets = *processor.presetManager;
    presets.saveUserPreset (typedName);
    // The notice time is copied only when the preset manager reports the notice as showing at the
    // current millisecond counter.
    if (presets.isSavedNoticeShowing (juce::Time::getMillisecondCounter()))
        savedNoticeUntil = presets.getSavedNoticeUntil();
}
} // namespace lui
