/*
 * Runs the lira-render command. run parses the arguments and answers --help or --list-parameters
 * at once; otherwise it opens the input and any sidechain, applies the preset and --set values,
 * and picks a harmony mode for a sidechain or MIDI file. It then prepares the processor and either
 * renders to a WAV file or reports the detected key. Each failure prints one message on standard
 * error and ends with its exit code.
 */
#include "cli/ChordReport.h"
#include "cli/CommandLine.h"
#include "cli/KeyReport.h"
#include "cli/MidiFileEvents.h"
#include "cli/OfflineRender.h"
#include "cli/ParameterAssignment.h"
#include "cli/PresetOption.h"
#include "cli/ProgressBar.h"
#include "model/HarmonyMode.h"
#include "model/ParameterIds.h"

#include <iostream>
#include <sys/stat.h>

using namespace lira;
using namespace lira::cli;

namespace
{
// Prints the message with the program's prefix, then returns the code as the process exit status.
int failWith (ExitCode code, const juce::String& message)
{
    std::cerr << "lira-render: " << message << std::endl;
    return code;
}

/** Same file, whatever the path: links and hard links included. */
bool isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat sa {}, sb {};
    // A path that cannot be stat'ed, such as an output that does not exist yet, counts as a
    // different file.
    if (stat (a.getFullPathName().toRawUTF8(), &sa) != 0 || stat (b.getFullPathName().toRawUTF8(), &sb) != 0)
        return false;
    // Device and inode together identify the file, so two paths reaching it through a link compare
    // equal.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

/** An audio file the program reads: `role` names it in the messages ("input", "sidechain"). */
std::unique_ptr<juce::AudioFormatReader> openInput (juce::AudioFormatManager& formats, const juce::File& file, juce::String& error,
                                                    const juce::String& role = "input")
{
    if (! file.existsAsFile())
    {
        error = role + " file not found: " + file.getFullPathName();
        return nullptr;
    }
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // Only formats registered by run can be opened. The checks after this reject more than two
    // channels, a non-positive rate and an empty file.
    if (reader == nullptr)
        error = "cannot read " + file.getFullPathName() + ": not a WAV, AIFF, FLAC or Ogg Vorbis file";
    else if (reader->numChannels < 1 || reader->numChannels > 2)
        error = "only mono or stereo " + role + " is supported (" + file.getFileName() + " has "
                + juce::String (reader->numChannels) + " channels)";
    else if (! (reader->sampleRate > 0.0) || reader->lengthInSamples <= 0)
        error = file.getFileName() + " holds no audio";
    else
        return reader;
    return nullptr;
}

int applySettings (LiraProcessor& processor, const Options& options)
{
    // The preset goes first so --set values override it. Assignments then run in command-line
    // order, so a later one for the same id wins, and the first bad one stops everything.
    const auto presetError = applyPresetOption (processor, options);
    if (presetError.isNotEmpty())
        return failWith (ExitCode::presetError, presetError);

    for (const auto& [id, text] : options.assignments)
    {
        float value = 0.0f;
        const auto error = resolveAssignment (processor.parameters, id, text, value);
        if (error.isNotEmpty())
            return failWith (ExitCode::parameterError, error);
        processor.setParameterValue (id, value);
    }
    return ExitCode::ok;
}

// Whether the user set this id with --set, compared exactly; run uses it so its own defaults never
// override an explicit choice.
bool sets (const Options& options, const char* id)
{
    for (const auto& assignment : options.assignments)
        if (assignment.first == id)
            return true;
    return false;
}

/** The sidechain file, checked as the input is and at the input's rate; null with the error set when unusable. */
std::unique_ptr<juce::AudioFormatReader> openSidechain (juce::AudioFormatManager& formats, const Options& options,
                                                        const juce::AudioFormatReader& input, juce::String& error)
{
    auto reader = openInput (formats, juce::File::getCurrentWorkingDirectory().getChildFile (options.sidechainFile), error, "sidechain");
    // The two files are read block by block at the same sample positions, so their rates must
    // match.
    if (reader != nullptr && reader->sampleRate != input.sampleRate)
    {
        error = "the sidechain's sample rate (" + juce::String (reader->sampleRate) + " Hz) differs from the input's ("
                + juce::String (input.sampleRate) + " Hz)";
        return nullptr;
    }
    return reader;
}

int render (const Options& options, LiraProcessor& processor, juce::AudioFormatReader& reader, juce::AudioFormatReader* chordSource,
            const juce::File& inputFile, const juce::MidiBuffer& midi)
{
    const juce::File outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (options.output);
    // The output path, like the other paths, is resolved against the current working directory.
    if (outputFile.isDirectory())
        return failWith (ExitCode::outputError, "the output is a folder: " + outputFile.getFullPathName());
    // Path comparison catches a plain repeat; the inode check catches the same file reached
    // through another path.
    if (outputFile == inputFile || isSameFile (outputFile, inputFile))
        return failWith (ExitCode::usageError, "refusing to overwrite the input file " + inputFile.getFullPathName());

    if (! outputFile.getParentDirectory().isDirectory())
        return failWith (ExitCode::outputError, "the output folder does not exist: " + outputFile.getParentDirectory().getFullPathName());

    // Written beside the target and moved into place at the end, so a failure never leaves a partial file.
    juce::TemporaryFile temporary (outputFile, juce::TemporaryFile::useHiddenFile);
    auto stream = temporary.getFile().createOutputStream();
    if (stream == nullptr)
        return failWith (ExitCode::outputError, "cannot write into " + outputFile.getParentDirectory().getFullPathName());

    juce::WavAudioFormat wav;
    // Two channels at the input's rate, with bits 16, 24 or 32, where 32 means float samples.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), reader.sampleRate, 2,
                                                                          options.bits, {}, 0));
    if (writer == nullptr)
        return failWith (ExitCode::outputError, "cannot write a " + juce::String (options.bits) + "-bit WAV at "
                                                    + juce::String (reader.sampleRate) + " Hz");
    // Released only once the writer exists, so when the writer cannot be made the stream is still
    // freed by its unique_ptr.
    stream.release(); // the writer owns it now

    ProgressBar progress ("Rendering");
    const double started = juce::Time::getMillisecondCounterHiRes();
    // Clips are counted only for 16 and 24-bit files, which cannot hold samples beyond full scale.
    OutputLevel level (options.gainDecibels, options.bits != 32);
    ChordLog chords;
    const bool rendered = renderFile (processor, reader, chordSource, midi, options.blockSize, options.keepLatency, level, *writer,
                                      [&] (double fraction) { progress.update (fraction); },
                                      [&] (juce::int64 samplesDone)
                                      {
                                          // After each block, the chord the processor is following
                                          // is logged at the time reached: 96000 samples at 48000
                                          // Hz is 2.0 s.
                                          chords.observe (FollowedChord::unpack (processor.feed.followedChord.load()),
                                                          (double) samplesDone / reader.sampleRate);
                                      });
    // Flushed only after a complete render. Resetting the writer then closes the stream before the
    // temporary file is moved.
    const bool flushed = rendered && writer->flush();
    writer.reset();
    progress.finish();

    // The temporary file is never moved here, so it is deleted as it goes out of scope and any
    // existing output is left as it was.
    if (! rendered)
        return failWith (ExitCode::inputError, "reading " + inputFile.getFileName() + " failed part-way");
    if (! flushed || ! temporary.overwriteTargetFileWithTemporary())
        return failWith (ExitCode::outputError, "cannot write " + outputFile.getFullPathName());

    if (level.clippedSamples() > 0)
        std::cerr << level.clippedSamples() << " samples clipped; use --bits 32f or --gain -3" << std::endl;

    const double seconds = (double) reader.lengthInSamples / reader.sampleRate;
    // The lower bound keeps the speed finite for very fast renders; 60 s rendered in 2 s prints
    // 30.0x.
    const double elapsed = std::max (1e-6, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    // With the chords asked for, they are what the program prints; the summary moves out of their way.
    auto& summary = options.printChords ? std::cerr : std::cout;
    summary << "Rendered " << juce::String (seconds, 2) << " s of audio in " << juce::String (elapsed, 2)
            << " s (" << juce::String (seconds / elapsed, 1) << "x real time) to " << outputFile.getFullPathName() << std::endl;
    if (options.printChords)
        std::cout << (options.json ? chordReportJson (chords.changes()) : chordReportText (chords.changes())) << std::endl;
    return ExitCode::ok;
}

int detect (const Options& options, LiraProcessor& processor, juce::AudioFormatReader& reader)
{
    ProgressBar progress ("Listening");
    const auto report = detectKey (processor, reader, options.blockSize, [&] (double f) { progress.update (f); });
    progress.finish();
    std::cout << (options.json ? keyReportJson (report.result, report.accepted) : keyReportText (report.result, report.accepted))
              << std::endl;
    return ExitCode::ok;
}

int run (const juce::StringArray& arguments)
{
    const auto parsed = parseCommandLine (arguments);
    // A command line that cannot be parsed is a usage error carrying the parser's message.
    if (! parsed.options)
        return failWith (ExitCode::usageError, parsed.error);
    const auto& options = *parsed.options;

    if (options.help)
    {
        std::cout << helpText();
        return ExitCode::ok;
    }

    LiraProcessor processor;
    // The list is built before any preset or --set is applied, so it shows the values the
    // processor starts with.
    if (options.listParameters)
    {
        std::cout << describeParameters (processor.parameters);
        return ExitCode::ok;
    }

    juce::AudioFormatManager formats;
    // Registers JUCE's basic formats, the ones openInput reads.
    formats.registerBasicFormats();
    const juce::File inputFile = juce::File::getCurrentWorkingDirectory().getChildFile (options.input);
    juce::String error;
    auto reader = openInput (formats, inputFile, error);
    if (reader == nullptr)
        return failWith (ExitCode::inputError, error);

    std::unique_ptr<juce::AudioFormatReader> sidechain;
    // The sidechain is checked before any setting is applied, so a bad file fails without further
    // work.
    if (options.sidechainFile.isNotEmpty())
    {
        sidechain = openSidechain (formats, options, *reader, error);
        if (sidechain == nullptr)
            return failWith (ExitCode::inputError, error);
    }

    if (const int status = applySettings (processor, options); status != ExitCode::ok)
        return status;

    // A chord source is there to be followed, in chord mode.
    if (sidechain != nullptr)
    {
        // With both a sidechain and a MIDI file and no --set for mode, the MIDI branch below runs
        // later, so mode ends as midi.
        if (! sets (options, ids::mode))
            processor.setParameterValue (ids::mode, choiceValueOf (HarmonyMode::chord));
        if (! sets (options, ids::chFollow))
            processor.setParameterValue (ids::chFollow, 1.0f);
    }

    juce::MidiBuffer midi;
    // Key detection takes no MIDI, so in that case the file is neither read nor checked.
    if (options.midiFile.isNotEmpty() && ! options.detectKey)
    {
        const auto midiError = readMidiFile (juce::File::getCurrentWorkingDirectory().getChildFile (options.midiFile), reader->sampleRate, midi);
        if (midiError.isNotEmpty())
            return failWith (ExitCode::midiError, midiError);
        if (! sets (options, ids::mode))
            processor.setParameterValue (ids::mode, choiceValueOf (HarmonyMode::midi));
    }

    // Settings first, then prepare: the engine starts from them instead of fading towards them.
    prepareForFile (processor, *reader, options.blockSize, sidechain.get());
    return options.detectKey ? detect (options, processor, *reader)
                             : render (options, processor, *reader, sidechain.get(), inputFile, midi);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework; // the parameter tree needs a message manager
    juce::StringArray arguments;
    // argv[0] is the program path, so arguments start at 1 and are read as UTF-8.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return run (arguments);
}
