#pragma once

#include "look/LiraLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lui
{
/** The "Guardar preset" dialog: the title, "Nombre del preset:", the field "name" holding the current name, and
    "Guardar" (result 1, Return) and "Cancelar" (result 0, Escape). It opens with the field focused and its text
    selected, so typing replaces the name; "Guardar" refuses a name that leaves nothing to save under, saying so
    in the dialog, which stays open. Themed and scaled like the panel it is opened from. */
class SaveDialog : public juce::AlertWindow
{
public:
    using OnDone = std::function<void (int result, const juce::String& typedName)>;

    SaveDialog (juce::Component& associated, const juce::String& initialName, OnDone onDone);
    ~SaveDialog() override;

    /** Shows the dialog without blocking; it deletes itself once dismissed, after `onDone` has run. */
    void show();

    juce::TextEditor& nameField() const;

    /** What "Guardar" (and Return) do: close with result 1, or refuse an unusable name. */
    void confirm();

    /** The refusal the dialog shows, empty while there is none. */
    juce::String getRefusal() const { return refusal.getText(); }

    /** The refusal for a typed name: empty when it can be saved. */
    static juce::String refusalFor (const juce::String& typedName);

private:
    /** Focus that arrives later (a window manager activating the dialog) goes to the name field, not a button. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusName();

    SharedLookAndFeel lookAndFeel;
    juce::Label refusal;
    OnDone onDone;
};

/** Opens the dialog for `associated` with `initialName` in its field; see SaveDialog. */
void showSaveDialog (juce::Component& associated, const juce::String& initialName, SaveDialog::OnDone onDone);
} // namespace lui
