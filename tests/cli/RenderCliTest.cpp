/*
 * Runs the built lira-render program as a child process and checks its files and messages. The
 * checks cover sample alignment, latency, error codes, help text, harmony pitch, MIDI-driven
 * voices, key detection, presets, clip counting and output gain. A fixture gives each test a
 * scratch folder and a temporary HOME. It writes 24-bit WAV inputs there and reads results back
 * through the framework's audio readers. runRender gathers whatever the chosen output streams
 * carry and the exit code, so tests can match text in messages. Later helpers read single channels
 * and cut out the steady middle of a signal for pitch estimates.
 */
#include "support/ScratchFolder.h"
#include "support/Signals.h"
#include "support/TemporaryHome.h"

#include "engine/Latency.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// An exit code of -1 with empty output is what a test sees when the program could not be started
// at all.
struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

/** Runs the program; the output holds what it wrote to the streams asked for (both by default). */
RunResult runRender (const juce::StringArray& arguments, int streams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
{
    // LIRA_RENDER_PATH comes from the build and names the program under test; the arguments follow
    // it unchanged.
    juce::StringArray command { LIRA_RENDER_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, streams))
        return {};
    RunResult result;
    // Reads until the program closes its streams, before waiting for it to exit.
    result.output = process.readAllProcessOutput();
    // Waits at most 120000 ms, two minutes, for the program to end.
    process.waitForProcessToFinish (120000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

class RenderCli : public ::testing::Test
{
protected:
    // The program looks for user presets under HOME: keep it away from the real one.
    lira::test::TemporaryHome home { lira::test::TemporaryHome::Reach::environment };
    // Each test gets its own folder, so files from one test never reach another.
    lira::test::ScratchFolder scratch;
    // Declared after scratch, so the reference binds to a folder that already exists; moving it
    // above scratch would bind it too early.
    const juce::File& folder = scratch.folder;

    juce::File writeWav (const juce::String& name, const std::vector<std::vector<float>>& channels, double rate)
    {
        const auto file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        auto stream = file.createOutputStream();
        // 24-bit samples, no metadata, quality 0; the rate and channel count come from the
        // arguments.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned) channels.size(), 24, {}, 0));
        // The writer now owns the stream and closes it when it is destroyed at the end of this
        // function, which finishes the file.
        stream.release();
        // The buffer length is taken from the first channel, so the list must hold at least one
        // channel and every channel must be at least that long.
        juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());
        for (size_t ch = 0; ch < channels.size(); ++ch)
            buffer.copyFrom ((int) ch, 0, channels[ch].data(), (int) channels[ch].size());
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    static std::unique_ptr<juce::AudioFormatReader> read (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        // Returns null when no registered format can read the file.
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
    }

    int filesIn() const { return folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*") ; }
    // Hidden files are counted too, so a leftover temporary file with a dot name would still be
    // seen.
    int allFilesIn() const { return folder.getNumberOfChildFiles (juce::File::findFiles, "*"); }
};

TEST_F (RenderCli, OutputIsAlignedWithTheInputAndAsLong)
{
    const auto input = writeWav ("take.wav", { lira::test::sungTone (220.0, 44100.0, 30000) }, 44100.0);
    const auto out = folder.getChildFile ("out.wav");

    // Bypassed and written as 32-bit float, so the output can be compared sample for sample with
    // the input.
    const auto result = runRender ({ input.getFullPathName(), out.getFullPathName(), "--set", "bypass=on", "--bits", "32f" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // The program's report of the run mentions real time.
    EXPECT_TRUE (result.output.contains ("real time")) << result.output;

    auto in = read (input);
    auto rendered = read (out);
    ASSERT_NE (rendered, nullptr);
    EXPECT_EQ (rendered->lengthInSamples, in->lengthInSamples);
    // A mono take comes out as two channels.
    EXPECT_EQ (rendered->numChannels, 2u);
    EXPECT_EQ (rendered->sampleRate, 44100.0);
    EXPECT_EQ (rendered->bitsPerSample, 32u);

    // Bypassed, an aligned render gives back the input itself.
    juce::AudioBuffer<float> a (1, 30000), b (2, 30000);
    // Reads the mono input into one channel: 30000 samples from the start, left channel only.
    in->read (&a, 0, 30000, 0, true, false);
    rendered->read (&b, 0, 30000, 0, true, true);
    // Skips the first 2000 samples and checks every 97th after that, within 1e-5.
    for (int i = 2000; i < 30000; i += 97)
        ASSERT_NEAR (b.getSample (0, i), a.getSample (0, i), 1e-5f) << i;
}

TEST_F (RenderCli, KeepLatencyKeepsTheEngineDelayAndTheTail)
{
    const auto input = writeWav ("take.wav", { lira::test::sine (300.0, 48000.0, 10000) }, 48000.0);
    const auto out = folder.getChildFile ("out.wav");
    const auto result = runRender ({ input.getFullPathName(), out.getFullPathName(), "--keep-latency", "--bits", "16" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    auto rendered = read (out);
    // With the engine delay kept, the output is longer than the input by exactly the latency at 48
    // kHz.
    EXPECT_EQ (rendered->lengthInSamples, 10000 + lira::latencySamplesAt (48000.0));
    EXPECT_EQ (rendered->bitsPerSample, 16u);
}

struct ErrorCase
{
    const char* name;
    // These placeholder words are swapped for real paths before the run; anything else is passed
    // as written.
    std::vector<juce::String> arguments; // "IN", "OUT", "BADMIDI", "TEXT" are replaced by paths
    // The codes seen here: 2 for usage errors, 3 for input, 4 for presets, 5 for MIDI, 6 for the
    // output folder and 7 for parameter values.
    int exitCode;
    // Text that must appear somewhere in the combined output.
    const char* message;
};

TEST_F (RenderCli, ErrorsSayWhatIsWrongAndLeaveNoFileBehind)
{
    const auto input = writeWav ("take.wav", { lira::test::sine (300.0, 48000.0, 4800) }, 48000.0);
    folder.getChildFile ("bad.mid").replaceWithText ("MThd but not really a MIDI file");
    folder.getChildFile ("notes.txt").replaceWithText ("not audio");

    // Every case must fail with its own code and message and leave no output file and no temporary
    // file behind.
    const ErrorCase cases[] = {
        { "missing input", { "nothere.wav", "OUT" }, 3, "not found" },
        { "not audio", { "TEXT", "OUT" }, 3, "cannot read" },
        { "unknown parameter", { "IN", "OUT", "--set", "volume=3" }, 7, "unknown parameter id 'volume'" },
        { "unknown item", { "IN", "OUT", "--set", "mode=Jazz" }, 7, "not an item of mode" },
        { "out of range", { "IN", "OUT", "--set", "glide=900" }, 7, "outside glide's range" },
        { "unknown preset", { "IN", "OUT", "--preset", "No Such Preset" }, 4, "No Such Preset" },
        { "malformed midi", { "IN", "OUT", "--midi", "BADMIDI" }, 5, "MIDI" },
        { "missing output folder", { "IN", "nofolder/out.wav" }, 6, "does not exist" },
        { "overwriting the input", { "IN", "IN" }, 2, "refusing to overwrite" },
        { "bad option", { "IN", "OUT", "--loud" }, 2, "unknown option" },
        { "bad bits", { "IN", "OUT", "--bits", "12" }, 2, "--bits" },
        { "gain not a number", { "IN", "OUT", "--gain", "loud" }, 2, "--gain must be a number of dB, not 'loud'" },
        { "gain not finite", { "IN", "OUT", "--gain", "inf" }, 2, "--gain must be a number" },
        { "gain without a value", { "IN", "OUT", "--gain" }, 2, "--gain needs a value" },
    };

    for (const auto& c : cases)
    {
        juce::StringArray arguments;
        for (const auto& a : c.arguments)
            arguments.add (a == "IN" ? input.getFullPathName()
                           : a == "OUT" ? folder.getChildFile ("out.wav").getFullPathName()
                           : a == "BADMIDI" ? folder.getChildFile ("bad.mid").getFullPathName()
                           : a == "TEXT" ? folder.getChildFile ("notes.txt").getFullPathName()
                           : a.startsWith ("nofolder") || a.endsWith (".wav") ? folder.getChildFile (a).getFullPathName()
                           : a);

        const auto result = runRender (arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.name << ": " << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << c.name << ": " << result.output;
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists()) << c.name;
        // Three files are expected: take.wav, bad.mid and notes.txt. A fourth means the program
        // left something behind.
        EXPECT_EQ (allFilesIn(), 3) << c.name << ": a temporary file was left behind";
    }
    // Checked after every case, including the one that names the input as the output.
    EXPECT_GT (input.getSize(), 4800); // the input survived the attempt to overwrite it
}

TEST_F (RenderCli, HelpListsTheOptionsWithExamples)
{
    const auto result = runRender ({ "--help" });
    EXPECT_EQ (result.exitCode, 0);
    // Each option and the word "Examples" must appear somewhere in the help output.
    for (const char* option : { "--preset", "--preset-file", "--set", "--midi", "--bits", "--gain", "--block", "--keep-latency", "--detect-key", "--json", "Examples" })
        EXPECT_TRUE (result.output.contains (option)) << option;
}
} // namespace

#include "support/KeyPieces.h"
#include "support/Measure.h"

namespace
{
using lira::test::centsBetween;

// Decodes the whole file into memory and returns one channel. The file must be readable and the
// channel index below its channel count.
std::vector<float> readChannel (const juce::File& file, int channel)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // The length is cast to int, so this is only for short test files.
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}

std::vector<float> steadyStretch (const std::vector<float>& signal, double fromSeconds, double toSeconds, double rate)
{
    // Cuts the signal between two times. At 48 kHz, 0.6 s to 1.4 s is samples 28800 to 67200, so
    // 38400 samples; both ends must lie inside the signal.
    return { signal.begin() + (long) (fromSeconds * rate), signal.begin() + (long) (toSeconds * rate) };
}

TEST_F (RenderCli, SingsTheHarmonyAboveASungA3)
{
    const double rate = 48000.0;
    // A sung A3 at 220 Hz lasting 1.5 s, 72000 samples at 48 kHz.
    const auto input = writeWav ("a3.wav", { lira::test::sungTone (220.0, rate, (int) (rate * 1.5)) }, rate);

    struct Case { const char* step; double expectedHz; };
    // In A natural minor a third above A is C4 at 261.63 Hz and a fifth is E4 at 329.63 Hz.
    for (const auto& c : { Case { "+3 TERCERA", 261.63 }, Case { "+5 QUINTA", 329.63 } })
    {
        const auto out = folder.getChildFile ("harmony.wav");
        // Only harmony voice 0 sounds, with v0_hum at 0, and the output mode gives the harmony
        // alone, so the left channel holds just one pitch to measure.
        const auto result = runRender ({ input.getFullPathName(), out.getFullPathName(), "--set", "root=A",
                                         "--set", "scale=Menor natural", "--set", juce::String ("v0_step=") + c.step,
                                         "--set", "v1_on=off", "--set", "outmode=Solo liras", "--set", "v0_hum=0" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto left = readChannel (out, 0);
        // The harmony render keeps the input's 72000 samples.
        ASSERT_EQ (left.size(), (size_t) (rate * 1.5));
        // The pitch is estimated between 0.6 s and 1.4 s, away from the start and end of the take.
        const double hz = lira::test::estimatePitchHz (steadyStretch (left, 0.6, 1.4, rate), rate);
        // Within 5 cents of the expected note.
        EXPECT_NEAR (centsBetween (hz, c.expectedHz), 0.0, 5.0) << c.step << ": " << hz << " Hz";
        // Deleted so the next step writes a new file rather than leaving one to compare against.
        out.deleteFile();
    }
}

TEST_F (RenderCli, MidiFileDrivesTheHarmonyVoices)
{
    const double rate = 48000.0;
    const auto input = writeWav ("a3.wav", { lira::test::sungTone (220.0, rate, (int) (rate * 1.5)) }, rate);

    juce::MidiMessageSequence track;
    // Note 64 is E4; it starts at tick 0.
    track.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0.0); // E4 from the first tick
    // 3840 ticks, four quarter notes at 960 ticks per quarter.
    track.addEvent (juce::MidiMessage::noteOff (1, 64), 960.0 * 4);
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (960);
    midiFile.addTrack (track);
    const auto midiPath = folder.getChildFile ("e4.mid");
    {
        juce::FileOutputStream stream (midiPath);
        midiFile.writeTo (stream);
    }

    const auto out = folder.getChildFile ("midi.wav");
    // The MIDI file chooses the pitch here, so no root, scale or step is set; pan 0 and hum 0
    // leave a clean tone on the left channel.
    const auto result = runRender ({ input.getFullPathName(), out.getFullPathName(), "--midi", midiPath.getFullPathName(),
                                     "--set", "outmode=1", "--set", "v0_hum=0", "--set", "v0_pan=0" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const double hz = lira::test::estimatePitchHz (steadyStretch (readChannel (out, 0), 0.6, 1.4, rate), rate);
    // The voice sings the MIDI note, E4 at 329.63 Hz, not a step derived from the sung A3.
    EXPECT_NEAR (centsBetween (hz, 329.63), 0.0, 5.0) << hz << " Hz";
}

TEST_F (RenderCli, DetectsTheKeyOfASyntheticProgression)
{
    lira::test::PieceOptions piece;
    // Key number 21 is the one the comment calls A minor, and the JSON below must report the same
    // number.
    piece.key = 21; // A minor
    piece.sampleRate = 44100.0;
    const auto input = writeWav ("piece.wav", { lira::test::keyPiece (piece) }, piece.sampleRate);

    const auto text = runRender ({ input.getFullPathName(), "--detect-key" });
    ASSERT_EQ (text.exitCode, 0) << text.output;
    // The text report gives the Spanish name with the English one in brackets, and no "sin
    // certeza" mark for a confident answer.
    EXPECT_TRUE (text.output.contains (juce::String::fromUTF8 ("La menor (A minor)"))) << text.output;
    EXPECT_FALSE (text.output.contains ("sin certeza")) << text.output;

    const auto json = runRender ({ input.getFullPathName(), "--detect-key", "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.output;
    // With --json the whole output must parse as JSON with the fields read below.
    const auto parsed = juce::JSON::parse (json.output);
    EXPECT_EQ ((int) parsed["key"], 21) << json.output;
    EXPECT_EQ (parsed["englishName"].toString(), "A minor");
    EXPECT_GT ((double) parsed["confidence"], 0.0);
    EXPECT_GT ((double) parsed["secondsListened"], 0.0);
    EXPECT_TRUE ((bool) parsed["accepted"]) << json.output;
}

TEST_F (RenderCli, AGuessIsReportedButNotAccepted)
{
    // Two seconds of a lone tone: an answer, but nothing the editor would set by itself.
    const auto input = writeWav ("short.wav", { lira::test::sungTone (220.0, 44100.0, 88200) }, 44100.0);

    const auto text = runRender ({ input.getFullPathName(), "--detect-key" });
    ASSERT_EQ (text.exitCode, 0) << text.output;
    // Either a key marked as uncertain or no key at all is accepted here.
    EXPECT_TRUE (text.output.contains ("sin certeza") || text.output.contains ("No key found")) << text.output;

    const auto json = runRender ({ input.getFullPathName(), "--detect-key", "--json" });
    ASSERT_EQ (json.exitCode, 0) << json.output;
    const auto parsed = juce::JSON::parse (json.output);
    // The field must be present, and false, even when a guess is reported.
    ASSERT_TRUE (parsed.hasProperty ("accepted")) << json.output;
    EXPECT_FALSE ((bool) parsed["accepted"]) << json.output;
}

TEST_F (RenderCli, PresetsComeFromTheFactoryListOrAFile)
{
    const auto input = writeWav ("take.wav", { lira::test::sine (300.0, 48000.0, 4800) }, 48000.0);
    const auto out = folder.getChildFile ("out.wav");
    // A factory preset is chosen by its name.
    EXPECT_EQ (runRender ({ input.getFullPathName(), out.getFullPathName(), "--preset", "acordes pop" }).exitCode, 0);

    const auto presetFile = folder.getChildFile ("mine.vexp");
    // A minimal preset file: one P element that sets glide to 50.
    presetFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VEXPRESET><P id=\"glide\" v=\"50\"/></VEXPRESET>\n");
    EXPECT_EQ (runRender ({ input.getFullPathName(), out.getFullPathName(), "--preset-file", presetFile.getFullPathName() }).exitCode, 0);

    folder.getChildFile ("junk.vexp").replaceWithText ("this is not xml");
    const auto junk = runRender ({ input.getFullPathName(), out.getFullPathName(), "--preset-file", folder.getChildFile ("junk.vexp").getFullPathName() });
    // A preset file that is not XML fails with the same code, 4, as an unknown preset name.
    EXPECT_EQ (junk.exitCode, 4) << junk.output;
}
/** The number of samples the program says clipped, or -1 when it says none did. */
juce::int64 reportedClips (const juce::String& output)
{
    // The suffix that follows the count in the clip report.
    const juce::String message (" samples clipped; use --bits 32f or --gain -3");
    if (! output.contains (message))
        return -1;
    // Keeps what comes before the suffix on its own line. For "...\n1234 samples clipped; use ..."
    // that is "1234".
    const auto line = output.upToFirstOccurrenceOf (message, false, false).fromLastOccurrenceOf ("\n", false, false);
    // -2 means the message was there but no plain number came before it, which sets it apart from
    // no message at all.
    return line.containsOnly ("0123456789") ? line.getLargeIntValue() : -2;
}

juce::int64 samplesBeyondFullScale (const juce::File& file)
{
    juce::int64 count = 0;
    // Counts over both channels of the stereo output every sample whose magnitude is above 1.0.
    for (int channel = 0; channel < 2; ++channel)
        for (const float sample : readChannel (file, channel))
            count += std::abs (sample) > 1.0f ? 1 : 0;
    return count;
}

// A sung take peaking at -1 dBFS comes out of the default harmony a few dB hotter.
TEST_F (RenderCli, SaysHowManySamplesAnIntegerFormatClipped)
{
    const double rate = 48000.0;
    auto take = lira::test::sungTone (220.0, rate, (int) rate, 0.4f, 30.0);
    // The largest magnitude in the take, whichever its sign.
    const float peak = std::abs (*std::max_element (take.begin(), take.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    for (auto& sample : take)
        sample *= juce::Decibels::decibelsToGain (-1.0f) / peak;
    const auto input = writeWav ("take.wav", { take }, rate);
    const auto out = folder.getChildFile ("out.wav");

    // Float output keeps every sample: it counts how many an integer format would clip.
    const auto floatRun = runRender ({ input.getFullPathName(), out.getFullPathName(), "--bits", "32f" });
    ASSERT_EQ (floatRun.exitCode, 0) << floatRun.output;
    // Float output stores the overs as they are, so no clip message is printed.
    EXPECT_EQ (reportedClips (floatRun.output), -1) << floatRun.output;
    const auto beyondFullScale = samplesBeyondFullScale (out);
    // The float render must go over full scale, or the integer runs below would have nothing to
    // report.
    ASSERT_GT (beyondFullScale, 0) << "the default harmony no longer runs hotter than its input";

    for (const char* bits : { "24", "16" })
    {
        // Only standard error is captured, so the clip report must be written there.
        const auto errors = runRender ({ input.getFullPathName(), out.getFullPathName(), "--bits", bits }, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (errors.exitCode, 0) << errors.output;
        // Both integer depths must report exactly the count of samples that went over full scale
        // in the float render.
        EXPECT_EQ (reportedClips (errors.output), beyondFullScale) << bits << "-bit: " << errors.output;
    }

    // 6 dB down with the default bit depth; the output then stays under full scale, so nothing is
    // reported.
    const auto quieter = runRender ({ input.getFullPathName(), out.getFullPathName(), "--gain", "-6" });
    EXPECT_EQ (quieter.exitCode, 0) << quieter.output;
    EXPECT_EQ (reportedClips (quieter.output), -1) << quieter.output;
    EXPECT_FALSE (quieter.output.contains ("clipped")) << quieter.output;
}

TEST_F (RenderCli, GainScalesTheOutput)
{
    // A 300 Hz sine of 9600 samples at 48 kHz, 0.2 s.
    const auto input = writeWav ("take.wav", { lira::test::sine (300.0, 48000.0, 9600, 0.5f) }, 48000.0);
    const auto plain = folder.getChildFile ("plain.wav"), louder = folder.getChildFile ("louder.wav"), softer = folder.getChildFile ("softer.wav");
    ASSERT_EQ (runRender ({ input.getFullPathName(), plain.getFullPathName(), "--bits", "32f" }).exitCode, 0);
    // The plus sign in "+4.5" must parse as a positive gain.
    ASSERT_EQ (runRender ({ input.getFullPathName(), louder.getFullPathName(), "--bits", "32f", "--gain", "+4.5" }).exitCode, 0);
    ASSERT_EQ (runRender ({ input.getFullPathName(), softer.getFullPathName(), "--bits", "32f", "--gain", "-12" }).exitCode, 0);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto a = readChannel (plain, channel), b = readChannel (louder, channel), c = readChannel (softer, channel);
        ASSERT_EQ (a.size(), b.size());
        ASSERT_EQ (a.size(), c.size());
        // Every 7th sample of each channel is compared.
        for (size_t i = 0; i < a.size(); i += 7)
        {
            // +4.5 dB is a factor of about 1.679 and -12 dB about 0.251; each render must equal
            // the plain one times that factor within 1e-5.
            ASSERT_NEAR (b[i], a[i] * juce::Decibels::decibelsToGain (4.5f), 1.0e-5f) << i;
            ASSERT_NEAR (c[i], a[i] * juce::Decibels::decibelsToGain (-12.0f), 1.0e-5f) << i;
        }
    }
}
} // namespace
