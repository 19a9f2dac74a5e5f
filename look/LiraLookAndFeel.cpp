/*
 * Restyles framework menus, dialogs, buttons, text editors and the corner grip with the shared
 * palette and the faces from the shared assets. The constructor sets colour ids that the
 * framework's drawing and the overrides here both read back through findColour. Plates are drawn
 * as a vertical gradient with an edge and a lit one-unit top line. Ticked menu items and the
 * button bound to Return both carry the same lamp dash. All text goes through makeFont and
 * drawTrackedText, so a typeface that failed to load falls back to a plain font of the same
 * height.
 */
#include "look/LiraLookAndFeel.h"

#include "look/Palette.h"
#include "look/Text.h"

namespace lui
{
namespace
{
    // The panel's plates and wells, as the background picture paints them.
    const juce::Colour plateTop { 0xff10161bu };
    const juce::Colour plateBottom { 0xff0a0e12u };
    const juce::Colour plateEdge { 0xff1e2830u };
    const juce::Colour well { 0xff030507u };
    const juce::Colour menuBackground { 0xff0b1014u };

    // Menu rows are 1.85 times this tall when the menu gives no standard height: 16 × 1.85 = 29.6,
    // rounded to 30.
    constexpr float menuTextHeight = 16.0f;
    constexpr float captionHeight = 9.5f, captionSpacing = 0.3f;

    /** A short bright dash with a soft halo, as the panel's lamps: the mark of a ticked item or a default button. */
    void lamp (juce::Graphics& g, juce::Rectangle<float> dash, juce::Colour colour)
    {
        // The halo goes down first and the solid dash on top: the halo is the dash grown by 2 on
        // every side, in a translucent copy of the colour.
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (dash.expanded (2.0f), 2.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (dash, 1.0f);
    }
} // namespace

LiraLookAndFeel::LiraLookAndFeel()
{
    // With native alert windows the platform would draw dialogs, and drawAlertBox and the dialog
    // overrides below would never run.
    setUsingNativeAlertWindows (false);

    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, colourIce);
    // drawPopupMenuSectionHeader reads this colour back through findColour.
    setColour (juce::PopupMenu::headerTextColourId, colourCyan.withAlpha ((juce::uint8) 0x8c));
    // drawPopupMenuItem paints this only for a row that is both highlighted and active.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, colourCyan.withAlpha (0.13f));
    setColour (juce::PopupMenu::highlightedTextColourId, colourWhite);

    setColour (juce::AlertWindow::backgroundColourId, plateBottom);
    setColour (juce::AlertWindow::textColourId, colourIce);
    setColour (juce::AlertWindow::outlineColourId, plateEdge);
    setColour (juce::ResizableWindow::backgroundColourId, plateBottom);
    setColour (juce::Label::textColourId, colourIce);

    // These are read through the editor in fillTextEditorBackground and drawTextEditorOutline, so
    // an editor that sets its own colours keeps them.
    setColour (juce::TextEditor::backgroundColourId, well);
    setColour (juce::TextEditor::textColourId, colourIce);
    setColour (juce::TextEditor::highlightColourId, colourCyan.withAlpha (0.35f));
    setColour (juce::TextEditor::highlightedTextColourId, colourWhite);
    setColour (juce::TextEditor::outlineColourId, plateEdge);
    setColour (juce::TextEditor::focusedOutlineColourId, colourCyan.withAlpha (0.6f));
    setColour (juce::CaretComponent::caretColourId, colourCyan);
    setColour (juce::ComboBox::outlineColourId, plateEdge);

    // On and off share one plate colour; drawButtonBackground ignores the colour it is handed and
    // paints from the plate constants.
    setColour (juce::TextButton::buttonColourId, plateTop);
    setColour (juce::TextButton::buttonOnColourId, plateTop);
    setColour (juce::TextButton::textColourOffId, colourIce.withAlpha (0.85f));
    setColour (juce::TextButton::textColourOnId, colourIce);
}

//==============================================================================
juce::Font LiraLookAndFeel::getPopupMenuFont()
{
    // If the medium face failed to load, makeFont returns a default font of this height.
    return makeFont (assets->medium, menuTextHeight);
}

int LiraLookAndFeel::getPopupMenuBorderSize()
{
    // Keeps items 5 units inside the menu's edge, clear of the outline and top light drawn by
    // drawPopupMenuBackground.
    return 5;
}

void LiraLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // Only the top 60 units get the gradient, from the plate top into the menu colour, so a taller
    // menu is flat below that.
    g.setGradientFill (juce::ColourGradient::vertical (plateTop, 0.0f, menuBackground, 60.0f));
    g.fillRect (bounds.withHeight (60.0f));
    g.setColour (plateEdge);
    g.drawRect (bounds, 1.0f);
    // The lit top edge of a plate.
    g.setColour (colourCyan.withAlpha (0.18f));
    // Inset by one unit so the line sits just inside the outline rather than on it.
    g.fillRect (bounds.reduced (1.0f).withHeight (1.0f));
}

void LiraLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String&, const juce::Drawable*,
                                         const juce::Colour* textColour)
{
    const auto r = area.toFloat();
    // The separator is a one-unit line, inset 8 at each side, transparent at both ends and
    // brightest at the midpoint.
    if (isSeparator)
    {
        // A hairline that fades out at both ends, like the panel's rules.
        juce::ColourGradient rule (colourMist.withAlpha (0.0f), r.getX() + 8.0f, 0.0f, colourMist.withAlpha (0.0f),
                                   r.getRight() - 8.0f, 0.0f, false);
        rule.addColour (0.5, colourMist.withAlpha (0.3f));
        g.setGradientFill (rule);
        g.fillRect (juce::Rectangle<float> (r.getX() + 8.0f, r.getCentreY() - 0.5f, r.getWidth() - 16.0f, 1.0f));
        return;
    }

    // A highlighted but disabled row is not lit: it gets no highlight plate, no cyan bar and no
    // highlighted text colour.
    const bool lit = isHighlighted && isActive;
    if (lit)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (r.reduced (2.0f, 1.0f), 3.0f);
        g.setColour (colourCyan);
        // The bar sits 2 in from the left and stops 5 short of the top and of the bottom, so on a
        // 30-unit row it is 20 tall.
        g.fillRoundedRectangle ({ r.getX() + 2.0f, r.getY() + 5.0f, 2.0f, r.getHeight() - 10.0f }, 1.0f);
    }

    // The lamp fits inside the 28-unit tick column: it starts at x + 9, is 11 wide and so ends at
    // x + 20.
    if (isTicked)
        lamp (g, { r.getX() + 9.0f, r.getCentreY() - 1.1f, 11.0f, 2.2f }, colourCyan);

    // A colour given by the caller replaces both the normal and the highlighted colour; the
    // disabled dimming below applies on top of either.
    auto colour = textColour != nullptr ? *textColour
                                        : findColour (lit ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId);
    if (! isActive)
        colour = colour.withMultipliedAlpha (0.45f);

    // Text starts after the tick column and keeps 12 units clear on the right, or 26 when a
    // chevron takes 14 more.
    auto textArea = r.withTrimmedLeft ((float) menuTickColumn).withTrimmedRight (12.0f);
    if (hasSubMenu)
    {
        // The chevron's point is 3 units inside the text area's right edge, and the chevron spans
        // 4.5 units to the left of that point.
        const float x = textArea.getRight() - 4.0f, y = r.getCentreY();
        juce::Path chevron;
        chevron.startNewSubPath (x - 3.5f, y - 5.0f);
        chevron.lineTo (x + 1.0f, y);
        chevron.lineTo (x - 3.5f, y + 5.0f);
        g.setColour (lit ? colourCyan : colourMist);
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        textArea.removeFromRight (14.0f);
    }

    // No tracking (spacing 0) is used, so the drawn width matches the width that
    // getIdealPopupMenuItemSize measured.
    drawTrackedText (g, text, textArea, getPopupMenuFont(), colour, juce::Justification::centredLeft, 0.0f);
}

void LiraLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                  const juce::String& name)
{
    // A caption as the panel engraves them: small monospaced capitals, widely set, in dim cyan.
    const auto r = area.toFloat().withTrimmedLeft ((float) menuTickColumn).withTrimmedBottom (3.0f);
    // The caption takes the bottom 14 units of the area, after 3 are trimmed off the bottom, so
    // any extra height above it stays empty.
    drawTrackedText (g, name, r.withTop (r.getBottom() - 14.0f), makeFont (assets->mono, captionHeight),
                     findColour (juce::PopupMenu::headerTextColourId), juce::Justification::centredLeft, captionSpacing);
}

void LiraLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Every separator row has a fixed size of 50 by 11, whatever the menu's standard item
        // height.
        idealWidth = 50;
        idealHeight = 11;
        return;
    }
    // A positive height from the menu wins; otherwise the row is 30, from the menu text height.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (menuTextHeight * 1.85f);
    // Room for the tick column, the text, a sub-menu's chevron and a margin.
    idealWidth = menuTickColumn + juce::roundToInt (trackedTextWidth (text, getPopupMenuFont(), 0.0f)) + 40;
}

//==============================================================================
void LiraLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Three short grooves in the panel's mist, brighter while the grip is in use.
    const float size = (float) juce::jmin (w, h);
    // The mist colour is already translucent, and it is dimmed further to 0.6 of its alpha while
    // the grip is neither hovered nor dragged.
    g.setColour (colourMist.withMultipliedAlpha (isMouseOver || isMouseDragging ? 1.0f : 0.6f));
    // Each groove runs from the bottom edge to the right edge at f times the shorter side from the
    // corner. On a 20-unit grip the grooves start 6, 11 and 16 from it.
    for (float f : { 0.3f, 0.55f, 0.8f })
        g.drawLine ((float) w - size * f, (float) h - 2.0f, (float) w - 2.0f, (float) h - size * f, 1.0f);
}

//==============================================================================
juce::Font LiraLookAndFeel::getAlertWindowTitleFont() { return makeFont (assets->light, 26.0f); }
// If the face for a dialog font failed to load, makeFont returns a plain font of the same height.
juce::Font LiraLookAndFeel::getAlertWindowMessageFont() { return makeFont (assets->medium, 15.0f); }
juce::Font LiraLookAndFeel::getAlertWindowFont() { return makeFont (assets->mono, 10.0f); }
// This height also sets the bottom of the text box in drawAlertBox and the font used to measure
// button widths.
int LiraLookAndFeel::getAlertWindowButtonHeight() { return 34; }

juce::Array<int> LiraLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    // Each button is the wider of 110 and its untracked label width plus 40, so a label 90 wide
    // gives a button 130 wide.
    for (auto* button : buttons)
        widths.add (juce::jmax (110, juce::roundToInt (trackedTextWidth (button->getButtonText(),
                                                                         getTextButtonFont (*button, getAlertWindowButtonHeight()), 0.0f))
                                         + 40));
    return widths;
}

void LiraLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                    juce::TextLayout& textLayout)
{
    const auto bounds = window.getLocalBounds().toFloat();
    // This is the same plate as the menus, but here the gradient runs the whole window height
    // rather than the top 60.
    g.setGradientFill (juce::ColourGradient::vertical (plateTop, 0.0f, plateBottom, bounds.getHeight()));
    g.fillRect (bounds);
    g.setColour (plateEdge);
    g.drawRect (bounds, 1.0f);
    g.setColour (colourCyan.withAlpha (0.18f));
    g.fillRect (bounds.reduced (1.0f).withHeight (1.0f));

    int iconSpace = 0;
    // With no icon, no ring is drawn and the text keeps the framework's area; with one, the text
    // is pushed right by dialogIconColumn.
    if (window.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A ring with its letter, well inside the icon column, where nothing can cut it off.
        const juce::Rectangle<float> ring { 22.0f, 28.0f, 40.0f, 40.0f };
        g.setColour (colourCyan.withAlpha (0.12f));
        g.fillEllipse (ring);
        g.setColour (colourCyan);
        g.drawEllipse (ring.reduced (1.0f), 2.0f);
        // Warning and question types get their own marks; every other icon type shows the
        // information letter.
        const auto letter = window.getAlertType() == juce::MessageBoxIconType::WarningIcon  ? "!"
                          : window.getAlertType() == juce::MessageBoxIconType::QuestionIcon ? "?"
                                                                                            : "i";
        drawTrackedText (g, letter, ring, makeFont (assets->medium, 24.0f), colourIce, juce::Justification::centred, 0.0f);
        iconSpace = dialogIconColumn;
    }

    // Where the framework's own look draws the text: after the icon column, 30 from the top.
    const juce::Rectangle<int> text (textArea.getX() + iconSpace, 30, textArea.getWidth() - iconSpace,
                                     window.getHeight() - getAlertWindowButtonHeight() - 20);
    // The text box starts 30 from the top and stops above the buttons with 20 to spare: in a
    // 200-tall window with 34-tall buttons it is 146 tall.
    textLayout.draw (g, text.toFloat());
}

juce::Font LiraLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // Every text button gets the same face and size, whatever height is passed in.
    return makeFont (assets->medium, 15.0f);
}

void LiraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                            bool down)
{
    // The half-unit inset keeps the one-unit outline stroke inside the button's bounds.
    const auto r = button.getLocalBounds().toFloat().reduced (0.5f);
    // A pressed button starts from the darker plate, so its gradient is flat; a hovered one starts
    // from a brightened plate top.
    g.setGradientFill (juce::ColourGradient::vertical (down ? plateBottom : plateTop.brighter (highlighted ? 0.25f : 0.0f), r.getY(),
                                                       plateBottom, r.getBottom()));
    g.fillRoundedRectangle (r, 4.0f);
    // Keyboard focus on the button or any of its children, or a hover, swaps the edge for
    // translucent cyan.
    g.setColour (button.hasKeyboardFocus (true) || highlighted ? colourCyan.withAlpha (0.5f) : plateEdge);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // The button Return presses carries a lamp, as the panel's buttons do when they are on.
    if (button.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)))
        lamp (g, { r.getCentreX() - r.getWidth() / 6.0f, r.getY() + 4.0f, r.getWidth() / 3.0f, 1.6f }, colourCyan);
}

void LiraLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The fill uses the same 3-unit corner radius as the outline, so no fill shows outside the
    // rounded edge.
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), 3.0f);
}

void LiraLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A read-only editor never shows the focused outline, even while it has focus.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat().reduced (0.5f), 3.0f, 1.0f);
}
} // namespace lui
