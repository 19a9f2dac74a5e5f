/*
 * Replays a MIDI buffer's events in order onto the held notes: presses, releases, and a full
 * release on controller 120 or 123.
 */
#include "engine/HeldNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lira
{
void HeldNotes::scan (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        // A note-on with velocity zero fails this test and counts as a note-off below.
        if (message.isNoteOn (false))
            press (message.getNoteNumber());
        else if (message.isNoteOff (true))
            release (message.getNoteNumber());
        else if (message.isController()
                 && (message.getControllerNumber() == 123 || message.getControllerNumber() == 120))
            releaseAll();
    }
}
} // namespace lira
