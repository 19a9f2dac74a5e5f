// Writes a long sung input and the MIDI file that holds harmony notes over it, for measuring the
// cost of whole renders from outside (outside_cost.sh).
//
//   lira_sung_input SECONDS OUT.wav OUT.mid SHIFT...
//
// OUT.wav is the sung phrase repeated for SECONDS, mono, 48 kHz, 24 bit. OUT.mid holds one note per
// SHIFT (in semitones) from the sung note the whole time, changing with every sung note.

#include "support/SungPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int ticksPerQuarterNote = 960;
constexpr double ticksPerSecond = ticksPerQuarterNote * 2.0; // at the 120 bpm written into the file

bool writeWav (const juce::File& file, const lira::test::SungPhrase& phrase, long long totalSamples)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), rate, 1, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    juce::AudioBuffer<float> chunk (1, 65536);
    for (long long start = 0; start < totalSamples; start += chunk.getNumSamples())
    {
        const int length = (int) std::min<long long> (chunk.getNumSamples(), totalSamples - start);
        phrase.read (start, chunk.getWritePointer (0), length);
        if (! writer->writeFromAudioSampleBuffer (chunk, 0, length))
            return false;
    }
    return true;
}

bool writeMidi (const juce::File& file, const lira::test::SungPhrase& phrase, const std::vector<int>& shifts,
                long long totalSamples)
{
    juce::MidiBuffer events;
    phrase.addHeldNotes (shifts, 0, (int) totalSamples, events);

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000)); // 120 bpm
    for (const auto metadata : events)
    {
        auto message = metadata.getMessage();
        message.setTimeStamp (std::round (metadata.samplePosition / rate * ticksPerSecond));
        track.addEvent (message);
    }

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarterNote);
    midiFile.addTrack (track);

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && midiFile.writeTo (stream);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 5)
    {
        std::cerr << "usage: lira_sung_input SECONDS OUT.wav OUT.mid SHIFT...\n";
        return 2;
    }
    const double seconds = juce::String (argv[1]).getDoubleValue();
    if (! (seconds > 0.0 && seconds <= 3600.0))
    {
        std::cerr << "SECONDS must be above 0 and at most 3600\n";
        return 2;
    }
    std::vector<int> shifts;
    for (int i = 4; i < argc; ++i)
        shifts.push_back (juce::String (argv[i]).getIntValue());

    const auto phrase = lira::test::makeSungPhrase (rate);
    const auto totalSamples = (long long) (seconds * rate);
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (! writeWav (cwd.getChildFile (argv[2]), phrase, totalSamples))
    {
        std::cerr << "could not write " << argv[2] << "\n";
        return 1;
    }
    if (! writeMidi (cwd.getChildFile (argv[3]), phrase, shifts, totalSamples))
    {
        std::cerr << "could not write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
