/*
 * Builds the plugin's pop-up menus as plain MenuModel data, then converts a model into a framework
 * menu. Each builder reads current values from the parameter tree or the preset manager and ticks
 * the matching entry. Every item number comes from an ItemRange or a fixed number in MenuItems, so
 * the result handler can turn the number back into the same choice. toPopupMenu walks a model
 * recursively, so submenus built here become nested framework submenus.
 */
#include "panel/Menus.h"

#include "model/HarmonyTables.h"
#include "model/MusicText.h"
#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"
#include "model/PresetManager.h"

#include <cmath>

namespace lui::menu
{
namespace
{
// The value read is cast to int, which truncates toward zero. Callers use this for index-valued
// choices.
int current (const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return (int) lira::readParameter (tree, id);
}

juce::String text (const char* utf8) { return juce::String::fromUTF8 (utf8); }
} // namespace

MenuModel voiceStepMenu (const juce::AudioProcessorValueTreeState& tree, int voice)
{
    // The voice index is clamped to 0..3 before indexing, so any voice number picks a numeral.
    static const char* const numerals[] { "I", "II", "III", "IV" };
    const int choice = current (tree, lira::ids::voice (voice, lira::ids::step));

    MenuModel model { MenuEntry::header ("VOZ " + juce::String (numerals[juce::jlimit (0, 3, voice)])) };
    // The loop counts down so the highest interval is listed first. Index 4 is the middle position
    // and gets no direction suffix. Each index maps to item number index + 1, so index 8 becomes
    // item 9.
    for (int index = 8; index >= 0; --index)
    {
        const juce::String suffix = index > 4 ? " ARRIBA" : index < 4 ? " ABAJO" : "";
        model.push_back (MenuEntry::item (intervalItems.item (index),
                                          text (lira::harmony::intervalLabel (index)) + "   "
                                              + text (lira::harmony::intervalWord (index)) + suffix,
                                          index == choice));
    }
    return model;
}

MenuModel presetMenu (const lira::PresetManager& presets, const juce::Array<juce::File>& userFiles)
{
    const auto currentName = presets.getCurrentPresetName();
    MenuModel model { MenuEntry::header (text ("DE FÁBRICA")) };

    const auto& factory = presets.getFactoryPresets();
    // Factory preset i becomes item i + 1. Ticks compare names, so every entry named like the
    // current preset is ticked.
    for (size_t i = 0; i < factory.size(); ++i)
        model.push_back (MenuEntry::item (factoryPresetItems.item ((int) i), factory[i].name, factory[i].name == currentName));

    if (! userFiles.isEmpty())
    {
        model.push_back (MenuEntry::header ("MIS PRESETS"));
        // Only as many files as the range has numbers can be told apart.
        for (int i = 0; i < juce::jmin (userFiles.size(), userPresetItems.count); ++i)
        {
            const auto name = userFiles[i].getFileNameWithoutExtension();
            model.push_back (MenuEntry::item (userPresetItems.item (i), name, name == currentName));
        }
    }

    model.push_back (MenuEntry::separator());
    model.push_back (MenuEntry::item (savePreset, text ("Guardar preset…"), false));
    model.push_back (MenuEntry::item (openPresetsFolder, "Abrir la carpeta de presets", false));
    return model;
}

MenuModel keyMenu (const juce::AudioProcessorValueTreeState& tree, lira::HarmonyMode mode)
{
    using namespace lira;
    MenuModel notes, kinds;

    // Chord mode returns early with only the root and type submenus, without the detector item.
    if (mode == HarmonyMode::chord)
    {
        const int chordRoot = current (tree, ids::chRoot);
        const int chordType = current (tree, ids::chType);
        for (int r = 0; r < 12; ++r)
            notes.push_back (MenuEntry::item (keyNoteItems.item (r), letterNoteName (r), r == chordRoot));
        // Every chord-type caption is built on the current chord root, so the list shows that
        // root's chords. Type t becomes item 100 + t.
        for (int t = 0; t < 8; ++t)
            kinds.push_back (MenuEntry::item (keyKindItems.item (t), chordSymbol (chordRoot, t) + "   " + text (harmony::chords[(size_t) t].name),
                                              t == chordType));
        return { MenuEntry::subMenu ("Nota del acorde", notes), MenuEntry::subMenu ("Tipo de acorde", kinds) };
    }

    const int root = current (tree, ids::root);
    const int scale = current (tree, ids::scale);
    // Note r becomes item r + 1, which keeps 0 free for a dismissed menu.
    for (int r = 0; r < 12; ++r)
        notes.push_back (MenuEntry::item (keyNoteItems.item (r), spanishNoteName (r) + "  (" + letterNoteName (r) + ")", r == root));
    for (int s = 0; s < 8; ++s)
        kinds.push_back (MenuEntry::item (keyKindItems.item (s), text (harmony::scales[(size_t) s].name), s == scale));

    return { MenuEntry::subMenu ("Nota", notes), MenuEntry::subMenu ("Escala", kinds), MenuEntry::separator(),
             MenuEntry::item (startDetection, "Detectar con VEX-KEY (escucha unos segundos)", false) };
}

MenuModel settingsMenu (const juce::AudioProcessorValueTreeState& tree, bool gpuEnabled)
{
    MenuModel sizes, glides;
    // Size p maps to item 100 + p because this range's first choice is 1. For example, 60 becomes
    // 160 and 115 becomes 215. No size is ticked.
    for (int p : { 60, 70, 80, 90, 100, 115 })
        sizes.push_back (MenuEntry::item (windowSizeItems.item (p), juce::String (p) + " %", false));

    const float glide = lira::readParameter (tree, lira::ids::glide);
    // Glide q maps to item 300 + q, so 120 becomes 420. The stored glide is a float and ticks the
    // entry within 1 ms, so 29.5 ticks 30.
    for (int q : { 0, 15, 30, 60, 120 })
        glides.push_back (MenuEntry::item (glideItems.item (q), q == 0 ? juce::String ("Sin deslizamiento") : juce::String (q) + " ms",
                                           std::abs (glide - (float) q) < 1.0f));

    return { MenuEntry::subMenu (text ("Tamaño de la ventana"), sizes),
             MenuEntry::subMenu ("Deslizamiento entre notas", glides),
             MenuEntry::separator(),
             MenuEntry::item (settingsOpenFolder, "Abrir la carpeta de presets", false),
             MenuEntry::item (settingsGpu, text ("Aceleración gráfica (GPU)"), gpuEnabled),
             MenuEntry::item (settingsAbout, "Acerca de LIRA", false) };
}

juce::Rectangle<int> voiceStepTarget (int voice)
{
    return layout::stripDisplay (voice).toNearestInt();
}

juce::PopupMenu toPopupMenu (const MenuModel& model)
{
    juce::PopupMenu menu;
    // Headers and separators carry number 0. Every item is added enabled, with its tick taken from
    // the model.
    for (const auto& e : model)
    {
        switch (e.kind)
        {
            case MenuEntry::Kind::header: menu.addSectionHeader (e.caption); break;
            case MenuEntry::Kind::item: menu.addItem (e.number, e.caption, true, e.ticked); break;
            case MenuEntry::Kind::separator: menu.addSeparator(); break;
            // Submenus are converted recursively, so nesting of any depth is kept.
            case MenuEntry::Kind::subMenu: menu.addSubMenu (e.caption, toPopupMenu (e.children)); break;
        }
    }
    return menu;
}

void openInFileManager (const juce::File& folder)
{
    // Nothing is opened unless the path is an existing directory. Opening it as a process hands
    // the folder to the system's default handler.
    if (folder.isDirectory())
        folder.startAsProcess();
}
} // namespace lui::menu
