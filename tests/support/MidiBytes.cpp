#include "support/MidiBytes.h"

#include <cstring>

namespace lira::test
{
juce::MidiMessage sysEx (int numBytes)
{
    std::vector<uint8_t> data ((size_t) std::max (0, numBytes - 2));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t) (i & 0x7f);
    return juce::MidiMessage::createSysExMessage (data.data(), (int) data.size());
}

void appendRawEvent (juce::MidiBuffer& midi, const std::vector<uint8_t>& bytes, int samplePosition)
{
    // The buffer's own layout: the position as int32, the size as uint16, then the bytes.
    const auto position = (int32_t) samplePosition;
    const auto size = (uint16_t) bytes.size();
    uint8_t header[sizeof (position) + sizeof (size)];
    std::memcpy (header, &position, sizeof (position));
    std::memcpy (header + sizeof (position), &size, sizeof (size));
    midi.data.addArray (static_cast<const uint8_t*> (header), (int) sizeof (header));
    midi.data.addArray (bytes.data(), (int) bytes.size());
}

const std::vector<std::vector<uint8_t>>& malformedMessages()
{
    static const std::vector<std::vector<uint8_t>> messages {
        {},
        { 0x3c, 0x64 },             // a note without its status byte
        { 0x45 },                   // a stray data byte
        { 0x90, 0x3c },             // note-on without velocity
        { 0x80, 0x3c },             // note-off without velocity
        { 0x90 },                   // a status byte alone
        { 0xb0, 0x7b },             // all-notes-off without its value
        { 0x90, 0x3c, 0x90 },       // velocity cut short by a status byte
        { 0x90, 0xbc, 0x64 },       // note number cut short by a status byte
        { 0xf0, 0x90, 0x3c, 0x64 }, // a SysEx that never ends, holding what looks like a note
        { 0xf7, 0x90, 0x3c },       // a lone SysEx end
    };
    return messages;
}
} // namespace lira::test
