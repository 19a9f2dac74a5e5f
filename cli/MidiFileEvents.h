#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lira::cli
{
/** Reads a standard MIDI file and places its note and controller events at sample positions.
    Returns an error message, empty on success. */
juce::String readMidiFile (const juce::File& file, double sampleRate, juce::MidiBuffer& events);
} // namespace lira::cli
