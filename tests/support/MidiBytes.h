#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace lira::test
{
/** A SysEx message of numBytes bytes in all (at least 2): F0, data bytes counting up, F7. */
juce::MidiMessage sysEx (int numBytes);

/** Appends an event holding exactly these bytes, past MidiBuffer::addEvent, which drops or cuts
    what a host could still hand over by mistake: no bytes at all, no status byte, stray bytes after
    a message. samplePosition must not lie before the buffer's last event. */
void appendRawEvent (juce::MidiBuffer& midi, const std::vector<uint8_t>& bytes, int samplePosition);

/** Broken messages that must change nothing: empty, without a status byte, a stray data byte,
    truncated notes and controllers, data bytes cut short by a status byte, an unterminated SysEx. */
const std::vector<std::vector<uint8_t>>& malformedMessages();
} // namespace lira::test
