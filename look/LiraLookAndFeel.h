#pragma once

#include "look/Assets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lui
{
/** The look of LIRA's windows beside the panel (pop-up menus, the save dialog and the about box): the panel's
    palette and faces on its dark plates. Sizes are in the panel's design units: the menus and dialogs take the
    scale of the panel they are opened from, so they grow and shrink with the editor. */
class LiraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LiraLookAndFeel();

    // Pop-up menus
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Dialogs
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    int getAlertWindowButtonHeight() override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow& window, const juce::Array<juce::TextButton*>& buttons) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                               bool highlighted, bool down) override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    // The editor's corner grip
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** Width of the column left of a menu item's text, where its tick shows. */
    static constexpr int menuTickColumn = 28;

    /** Space a dialog keeps on its left for its icon (the framework lays the text out after it). */
    static constexpr int dialogIconColumn = 80;

private:
    SharedAssets assets;
};

/** One look shared by the editor and every menu and dialog it opens, alive while any of them holds it. */
using SharedLookAndFeel = juce::SharedResourcePointer<LiraLookAndFeel>;
} // namespace lui
