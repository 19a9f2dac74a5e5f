/*
 * Merges every track of a standard MIDI file into one buffer of note and controller events placed
 * at sample positions. The events are appended to the caller's buffer.
 */
#include "cli/MidiFileEvents.h"

#include <cmath>

namespace lira::cli
{
juce::String readMidiFile (const juce::File& file, double sampleRate, juce::MidiBuffer& events)
{
    if (! file.existsAsFile())
        return "MIDI file not found: " + file.getFullPathName();

    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;
    if (! stream.openedOk() || ! midiFile.readFrom (stream) || midiFile.getNumTracks() == 0)
        return "not a readable standard MIDI file: " + file.getFullPathName();

    // Converting ticks to seconds first lets the file's tempo events decide the timing.
    midiFile.convertTimestampTicksToSeconds();
    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        for (const auto* holder : *midiFile.getTrack (t))
        {
            const auto& message = holder->message;
            const double seconds = message.getTimeStamp();
            if (! (message.isNoteOnOrOff() || message.isController()) || ! std::isfinite (seconds) || seconds < 0.0)
                continue;
            // Seconds become whole samples, so 1.5 s at 44100 Hz gives 66150. Events too late for
            // an int position are dropped.
            const double position = std::round (seconds * sampleRate);
            if (position < (double) std::numeric_limits<int>::max())
                events.addEvent (message, (int) position);
        }
    return {};
}
} // namespace lira::cli
