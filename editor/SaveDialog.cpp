#include "editor/SaveDialog.h"

namespace lui
{
void showSaveDialog (juce::Component& associated, const juce::String& initialName,
                     std::function<void (int, const juce::String&)> onDone)
{
    auto* dialog = new juce::AlertWindow ("Guardar preset", "Nombre del preset:", juce::MessageBoxIconType::NoIcon,
                                          &associated);
    dialog->addTextEditor ("name", initialName, {}, false);
    dialog->addButton ("Guardar", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancelar", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The dialog outlives nothing it refers to: it is deleted after the callback has read its field.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([dialog, onDone = std::move (onDone)] (int result)
                                                                        { onDone (result, dialog->getTextEditorContents ("name")); }),
                             true);
}
} // namespace lui
