/*
 * Checks that HeldNotes, a set of pressed note numbers, follows raw MIDI bytes. Each case starts
 * from notes 60 and 62 held, applies one message and compares the count and membership. Note-ons
 * and note-offs act on any channel, and all-notes-off and all-sound-off clear the set. Other
 * controllers, the pitch wheel, SysEx, real-time bytes and malformed input leave the set
 * unchanged.
 */
#include "model/HeldNotes.h"
#include "support/MidiBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lira;

namespace
{
/** Notes 60 and 62 held, then the message applied. */
HeldNotes afterApplying (const std::vector<uint8_t>& bytes)
{
    HeldNotes held;
    held.press (60);
    held.press (62);
    held.apply (bytes.data(), (int) bytes.size());
    return held;
}
} // namespace

TEST (HeldNotes, RawMessagesPressAndReleaseOnAnyChannel)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<int> held;
    };
    // Status bytes use several channels (0x9f, 0x90, 0x83, 0xb5) to show that the channel nibble
    // is ignored. A note-on at velocity 0 acts as a release. In the stray-bytes case only the
    // first complete message counts: the trailing 67, 100 is not read as a running-status note-on.
    const Case cases[] {
        { "note-on", { 0x9f, 64, 1 }, { 60, 62, 64 } },
        { "note-on at velocity 0", { 0x90, 60, 0 }, { 62 } },
        { "note-off", { 0x83, 62, 64 }, { 60 } },
        { "all notes off", { 0xb5, 123, 0 }, {} },
        { "all sound off", { 0xb0, 120, 0 }, {} },
        { "another controller", { 0xb0, 64, 127 }, { 60, 62 } },
        { "pitch wheel", { 0xe0, 0, 64 }, { 60, 62 } },
        { "stray bytes after a note-on", { 0x90, 64, 100, 67, 100 }, { 60, 62, 64 } },
        { "SysEx", { 0xf0, 0x90, 64, 100, 0xf7 }, { 60, 62 } },
        { "system real-time", { 0xf8 }, { 60, 62 } },
    };
    // Each expected note must be held and the count must match, so no extra note can hide in the
    // set.
    for (const auto& c : cases)
    {
        const HeldNotes held = afterApplying (c.bytes);
        EXPECT_EQ (held.count(), (int) c.held.size()) << c.what;
        for (int note : c.held)
            EXPECT_TRUE (held.isHeld (note)) << c.what << ", note " << note;
    }
}

TEST (HeldNotes, MalformedMessagesChangeNothing)
{
    for (const auto& bytes : test::malformedMessages())
    {
        const HeldNotes held = afterApplying (bytes);
        EXPECT_EQ (held.count(), 2) << bytes.size() << " bytes from " << (bytes.empty() ? -1 : (int) bytes[0]);
        EXPECT_TRUE (held.isHeld (60) && held.isHeld (62));
    }
    // A null buffer with a nonzero length must leave a fresh, empty set empty.
    HeldNotes held;
    held.apply (nullptr, 3);
    EXPECT_EQ (held.count(), 0);
}
