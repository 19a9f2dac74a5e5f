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

    constexpr double dampSeconds = 0.03; // a damped string dies within this
    constexpr int dampSteps = 6;
    constexpr int fullVolume = 100;      // General MIDI's channel volume at reset

    juce::uint8 velocityOf (float level, float loudest)
    {
        return (juce::uint8) std::clamp ((int) std::lround (127.0 * level / std::max (loudest, 1e-9f)), 20, 127);
    }

    /** The take's notes as a type-1 MIDI file: velocities follow the notes' levels against the loudest.
        A piano's key let go keeps its soundfont release, as its damper falls. A string stops when the hand
        damps it or the pick strikes it again; a soundfont release (often a second or more on a guitar)
        would let it ring on into the next chord, which no string does. So each guitar note gets a channel
        of its own, and at its stop that channel's volume falls to nothing within dampSeconds. */
    juce::MidiFile midiOf (const test::PlayedTake& take, int program, bool damped)
    {
        float loudest = 0.0f;
        std::vector<test::StruckNote> notes;
        for (const auto& span : take.spans)
            for (const auto& note : span.struck)
            {
                loudest = std::max (loudest, note.level);
                notes.push_back (note);
            }
        std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });

        const auto tick = [] (double seconds) { return std::round (seconds * ticksPerSecond); };
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        std::vector<int> channels;
        for (int c = 1; c <= 16; ++c)
            if (c != 10 && (damped || c == 1)) // channel 10 is General MIDI's drum kit
                channels.push_back (c);
        for (int c : channels)
            track.addEvent (juce::MidiMessage::programChange (c, program), 0.0);

        std::vector<double> freeFrom (channels.size(), 0.0);
        for (const auto& note : notes)
        {
            const double stop = std::max (note.stop, note.time + 0.02);
            const auto velocity = velocityOf (note.level, loudest);
            if (! damped)
            {
                track.addEvent (juce::MidiMessage::noteOn (1, note.midiNote, velocity), tick (note.time));
                track.addEvent (juce::MidiMessage::noteOff (1, note.midiNote), tick (stop));
                continue;
            }
            // The channel free soonest: with fifteen, one is always free for six strings.
            const auto free = std::min_element (freeFrom.begin(), freeFrom.end()) - freeFrom.begin();
            const int channel = channels[(size_t) free];
            track.addEvent (juce::MidiMessage::controllerEvent (channel, 7, fullVolume), tick (note.time));
            track.addEvent (juce::MidiMessage::noteOn (channel, note.midiNote, velocity), tick (note.time));
            for (int step = 1; step <= dampSteps; ++step)
                track.addEvent (juce::MidiMessage::controllerEvent (channel, 7, fullVolume * (dampSteps - step) / dampSteps),
                                tick (stop + dampSeconds * step / dampSteps));
            track.addEvent (juce::MidiMessage::noteOff (channel, note.midiNote), tick (stop + dampSeconds));
            freeFrom[(size_t) free] = stop + dampSeconds + 0.001;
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
        const auto& guitars = soundfontPrograms (test::Playing::strum);
        const bool guitar = std::find (guitars.begin(), guitars.end(), program) != guitars.end();
        if (! out.openedOk() || ! midiOf (take, program, guitar).writeTo (out))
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
