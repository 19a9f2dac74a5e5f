/*
 * Shows a non-blocking, self-deleting dialog that asks for a preset name and reports the chosen
 * button and the typed text through `onDone`. The constructor adds the field and the two buttons,
 * then sends the save button's clicks through `confirm()` instead of letting them close the window
 * directly. `confirm()` asks `refusalFor` about the typed text, and then either closes the dialog
 * with `saveResult` or writes the refusal into a label under the field and puts focus back on the
 * field. `show()` must be called to enter the modal state; `showSaveDialog` is the usual way in.
 */
#include "panel/SaveDialog.h"

#include "look/Palette.h"
#include "model/PresetManager.h"

namespace lui
{
namespace
{
    // The save button's command id and the modal result passed to `onDone` on a successful save;
    // "Cancelar" returns 0.
    constexpr int saveResult = 1;

    /** Traverses as usual, but starts at a given field. */
    class StartingAt : public juce::KeyboardFocusTraverser
    {
    public:
        explicit StartingAt (juce::Component& first) : field (first) {}
        // When focus enters the dialog, the traverser's default component is the name field, not
        // the first button.
        juce::Component* getDefaultComponent (juce::Component*) override { return &field; }

    private:
        juce::Component& field;
    };
} // namespace

SaveDialog::SaveDialog (juce::Component& associated, const juce::String& initialName, OnDone whenDone)
    : juce::AlertWindow ("Guardar preset", "Nombre del preset:", juce::MessageBoxIconType::NoIcon, &associated),
      onDone (std::move (whenDone))
{
    // The look first: the framework sizes the field's font and the buttons from it as they are added.
    setLookAndFeel (&lookAndFeel.get());
    addTextEditor ("name", initialName, {}, false);
    addButton ("Guardar", saveResult, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("Cancelar", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Replacing `onClick` on the button whose command id is `saveResult` makes a click, and its
    // Return shortcut, call `confirm()` instead of closing the window straight away.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getCommandID() == saveResult)
                button->onClick = [this] { confirm(); };

    // A line under the field, empty until a name is refused.
    refusal.setColour (juce::Label::textColourId, juce::Colour (0xffff7a6au));
    refusal.setFont (lookAndFeel->getAlertWindowMessageFont());
    refusal.setJustificationType (juce::Justification::centredLeft);
    refusal.setBorderSize ({});
    // Takes 80% of the dialog's width at construction time, with a fixed height of 20.
    refusal.setSize (proportionOfWidth (0.8f), 20);
    addCustomComponent (&refusal);
}

SaveDialog::~SaveDialog()
{
    // `refusal` is a member, and members are destroyed before the AlertWindow base, so it is taken
    // out of the window first; index 0 because it is the only custom component added.
    removeCustomComponent (0);
    setLookAndFeel (nullptr);
}

void SaveDialog::show()
{
    // The final `true` deletes the dialog once it is dismissed, after the callback has passed the
    // result and the field's text to `onDone`.
    enterModalState (true, juce::ModalCallbackFunction::create ([this] (int result)
                                                                { onDone (result, getTextEditorContents ("name")); }),
                     true);
    // Called after entering the modal state, which shows the dialog, so the field can take focus
    // and select its text.
    focusName();
}

juce::TextEditor& SaveDialog::nameField() const
{
    return *getTextEditor ("name");
}

void SaveDialog::confirm()
{
    const auto reason = refusalFor (nameField().getText());
    if (reason.isEmpty())
    {
        exitModalState (saveResult);
        return;
    }
    refusal.setText (reason, juce::dontSendNotification);
    focusName();
}

juce::String SaveDialog::refusalFor (const juce::String& typedName)
{
    // A name is refused exactly when `presetNameFor` turns it into an empty name.
    return lira::PresetManager::presetNameFor (typedName).isEmpty() ? juce::String ("Escribe un nombre para el preset.")
                                                                     : juce::String();
}

std::unique_ptr<juce::ComponentTraverser> SaveDialog::createKeyboardFocusTraverser()
{
    return std::make_unique<StartingAt> (nameField());
}

void SaveDialog::focusName()
{
    auto& field = nameField();
    field.grabKeyboardFocus();
    field.selectAll();
}

void showSaveDialog (juce::Component& associated, const juce::String& initialName, SaveDialog::OnDone onDone)
{
    (new SaveDialog (associated, initialName, std::move (onDone)))->show();
}
} // namespace lui
