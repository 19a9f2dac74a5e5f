#pragma once

#include <bitset>
#include <cstdint>

namespace juce { class MidiBuffer; }

namespace lira
{
/** The MIDI notes currently held, one bit per note. */
class HeldNotes
{
public:
    void press (int note) noexcept   { if (isNote (note)) words[note >> 6] |= bit (note); }
    void release (int note) noexcept { if (isNote (note)) words[note >> 6] &= ~bit (note); }
    void releaseAll() noexcept       { words[0] = words[1] = 0; }

    bool isHeld (int note) const noexcept { return isNote (note) && (words[note >> 6] & bit (note)) != 0; }
    int count() const noexcept { return (int) (std::bitset<64> (words[0]).count() + std::bitset<64> (words[1]).count()); }

    /** Applies a block's events in buffer order, ignoring their sample positions. Reads the
        events' bytes where the buffer holds them, so no message, however long, is copied. */
    void scan (const juce::MidiBuffer& midi) noexcept;

    /** Applies one message given as its raw bytes. Only a complete note-on, note-off, all-notes-off
        or all-sound-off counts: a status byte followed by two data bytes, any bytes after them
        ignored. SysEx and other system messages, a message without its status byte, a truncated one
        or one whose data bytes are cut short by another status byte change nothing. */
    void apply (const uint8_t* bytes, int numBytes) noexcept;

private:
    static bool isNote (int note) noexcept { return note >= 0 && note < 128; }
    static uint64_t bit (int note) noexcept { return uint64_t { 1 } << (note & 63); }

    uint64_t words[2] {};
};
} // namespace lira
