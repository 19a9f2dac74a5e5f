#include "SoundfontTake.h"

#include "support/Measure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace lira::chordfollow
{
namespace
{
    constexpr int ticksPerQuarter = 960;
    constexpr double ticksPerSecond = ticksPerQuarter * 2.0; // at the file's tempo of 120 bpm

    /** The take's notes as a type-1 MIDI file on one channel: velocities follow the notes' levels against
        the loudest, a note is let go when its string was damped or picked again. */
    juce::MidiFile midiOf (const test::PlayedTake& take, int program)
    {
        float loudest = 0.0f;
        for (const auto& span : take.spans)
            for (const auto& note : span.struck)
                loudest = std::max (loudest, note.level);

        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        track.addEvent (juce::MidiMessage::programChange (1, program), 0.0);
        for (const auto& span : take.spans)
            for (const auto& note : span.struck)
            {
                const auto velocity = (juce::uint8) std::clamp ((int) std::lround (127.0 * note.level / std::max (loudest, 1e-9f)), 20, 127);
                const double stop = std::max (note.stop, note.time + 0.02);
                track.addEvent (juce::MidiMessage::noteOn (1, note.midiNote, velocity), std::round (note.time * ticksPerSecond));
                track.addEvent (juce::MidiMessage::noteOff (1, note.midiNote), std::round (stop * ticksPerSecond));
            }
        track.sort();
        track.updateMatchedPairs();
        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticksPerQuarter);
        file.addTrack (track);
        return file;
    }
} // namespace

const std::vector<int>& soundfontPrograms (test::Playing playing)
{
    static const std::vector<int> guitars { 24, 25, 27 }, pianos { 0, 4 };
    return playing == test::Playing::piano ? pianos : guitars;
}

std::vector<float> playOnSoundfont (const test::PlayedTake& take, const std::string& soundfont, int program,
                                    double sampleRate, std::string& error)
{
    juce::TemporaryFile midiFile (".mid"), audioFile (".wav");
    {
        juce::FileOutputStream out (midiFile.getFile());
        if (! out.openedOk() || ! midiOf (take, program).writeTo (out))
        {
            error = "cannot write " + midiFile.getFile().getFullPathName().toStdString();
            return {};
        }
    }

    // Whole paths, so a soundfont named like an option is still read as a file.
    const auto soundfontPath = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (soundfont)).getFullPathName();
    juce::ChildProcess fluidsynth;
    const juce::StringArray command { "fluidsynth", "-ni", "-q", "-F", audioFile.getFile().getFullPathName(), "-r",
                                      juce::String (sampleRate), "-g", "0.5", soundfontPath,
                                      midiFile.getFile().getFullPathName() };
    if (! fluidsynth.start (command, juce::ChildProcess::wantStdErr))
    {
        error = "--soundfont needs the fluidsynth command (apt-get install fluidsynth)";
        return {};
    }
    const auto messages = fluidsynth.readAllProcessOutput();
    if (! fluidsynth.waitForProcessToFinish (300000) || fluidsynth.getExitCode() != 0)
    {
        error = "fluidsynth failed: " + messages.trim().toStdString();
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (audioFile.getFile().createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels < 1)
    {
        error = "fluidsynth wrote no audio";
        return {};
    }
    const int length = (int) take.samples.size();
    juce::AudioBuffer<float> rendered ((int) reader->numChannels, length);
    rendered.clear();
    reader->read (&rendered, 0, (int) std::min<juce::int64> (length, reader->lengthInSamples), 0, true, true);

    std::vector<float> mono ((size_t) length, 0.0f);
    for (int c = 0; c < rendered.getNumChannels(); ++c)
        for (int i = 0; i < length; ++i)
            mono[(size_t) i] += rendered.getSample (c, i) / (float) rendered.getNumChannels();
    const double level = test::rms (mono, 0, length);
    const double gain = level > 0.0 ? test::rms (take.samples, 0, length) / level : 1.0;
    for (auto& v : mono)
        v = (float) (v * gain);
    return mono;
}
} // namespace lira::chordfollow
