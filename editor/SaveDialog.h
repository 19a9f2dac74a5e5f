#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lui
{
/** Shows the "Guardar preset" dialog without blocking, with `initialName` in its "name" field. The dialog deletes
    itself when dismissed; `onDone` receives the result (1 for "Guardar"/Return, 0 otherwise) and the typed text. */
void showSaveDialog (juce::Component& associated, const juce::String& initialName,
                     std::function<void (int result, const juce::String& typedName)> onDone);
} // namespace lui
