/*
 * Tracks which MIDI notes are down by feeding each raw message in a buffer to press, release or
 * releaseAll.
 */
#include "model/HeldNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lira
{
void HeldNotes::scan (const juce::MidiBuffer& midi) noexcept
{
    // MidiMessageMetadata::getMessage() would copy every message longer than 8 bytes to the heap.
    for (const auto metadata : midi)
        apply (metadata.data, metadata.numBytes);
}

void HeldNotes::apply (const uint8_t* bytes, int numBytes) noexcept
{
    constexpr int noteOff = 0x80, noteOn = 0x90, controller = 0xb0;
    constexpr int allSoundOff = 120, allNotesOff = 123;

    // Messages shorter than three bytes, such as program changes, are skipped.
    if (bytes == nullptr || numBytes < 3)
        return;
    const int status = bytes[0], data1 = bytes[1], data2 = bytes[2];
    const bool channelMessage = status >= 0x80 && status < 0xf0;
    if (! channelMessage || data1 >= 0x80 || data2 >= 0x80)
        return;

    // The channel nibble is masked off, so notes on every channel share one set.
    switch (status & 0xf0)
    {
        case noteOn:
            // A note-on with velocity zero counts as a release, as MIDI allows.
            if (data2 > 0)
                press (data1);
            else
                release (data1);
            break;
        case noteOff:
            release (data1);
            break;
        case controller:
            if (data1 == allNotesOff || data1 == allSoundOff)
                releaseAll();
            break;
        default:
            break;
    }
}
} // namespace lira
