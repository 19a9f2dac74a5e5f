#pragma once

#include "model/HarmonyMode.h"
#include "panel/Layout.h"
#include "panel/MenuItems.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace lira
{
class PresetManager;
}

namespace lui
{
/** One entry of a pop-up menu, built as plain data so its content can be checked without showing it. */
struct MenuEntry
{
    enum class Kind { header, item, separator, subMenu };
    Kind kind = Kind::item;
    int number = 0;
    juce::String caption;
    bool ticked = false;
    std::vector<MenuEntry> children;

    static MenuEntry header (const juce::String& caption) { return { Kind::header, 0, caption, false, {} }; }
    static MenuEntry item (int number, const juce::String& caption, bool ticked) { return { Kind::item, number, caption, ticked, {} }; }
    static MenuEntry separator() { return { Kind::separator, 0, {}, false, {} }; }
    static MenuEntry subMenu (const juce::String& caption, std::vector<MenuEntry> children)
    {
        return { Kind::subMenu, 0, caption, false, std::move (children) };
    }
};

using MenuModel = std::vector<MenuEntry>;

namespace menu
{
/** The interval menu of voice v (0..3), highest interval first. */
MenuModel voiceStepMenu (const juce::AudioProcessorValueTreeState& tree, int voice);

/** Factory presets, then the user files (when there are any), then save and open-folder. */
MenuModel presetMenu (const lira::PresetManager& presets, const juce::Array<juce::File>& userFiles);

/** Chord root and type in chord mode; root, scale and the detector otherwise. */
MenuModel keyMenu (const juce::AudioProcessorValueTreeState& tree, lira::HarmonyMode mode);

/** Window size, glide, presets folder, graphics acceleration, about. */
MenuModel settingsMenu (const juce::AudioProcessorValueTreeState& tree, bool gpuEnabled);

/** Where each menu attaches, in design units: over what opens it. */
juce::Rectangle<int> voiceStepTarget (int voice);
inline const juce::Rectangle<int> presetTarget = layout::presetNameArea.toNearestInt();
inline const juce::Rectangle<int> keyTarget = layout::keyNameArea.toNearestInt();
inline const juce::Rectangle<int> settingsTarget = layout::menuButton.toNearestInt();

/** The framework's menu for a model. */
juce::PopupMenu toPopupMenu (const MenuModel& model);

/** Opens a folder in the system's file manager; nothing when it does not exist. */
void openInFileManager (const juce::File& folder);
} // namespace menu
} // namespace lui
