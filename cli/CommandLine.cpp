/*
 * Turns the lira-render argument list into Options, or into a message for the first problem found,
 * and holds the help text. Flags and valued options are read in one pass, and any argument not
 * starting with '-' (or a lone '-') is collected as a positional file. Cross-option rules and the
 * positional count are checked only afterwards, and skipped when --help or --list-parameters asks
 * for no render. A valued option takes the next argument whatever it is, even one that looks like
 * an option.
 */
#include "cli/CommandLine.h"

#include "cli/DecimalNumber.h"

namespace lira::cli
{
namespace
{
    // Accepts only ASCII digits after trimming, so signs, inner spaces and decimal points fail.
    // The value is written before the length check, and more than nine digits returns false,
    // keeping results within int range: 999999999 passes, 1000000000 fails.
    bool parseWholeNumber (const juce::String& text, int& value)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
            return false;
        value = trimmed.getIntValue();
        return trimmed.length() <= 9;
    }
} // namespace

ParseResult parseCommandLine (const juce::StringArray& arguments)
{
    Options options;
    juce::StringArray positional;
    // Every error return takes this form: no options, only the message.
    const auto fail = [] (const juce::String& message) { return ParseResult { std::nullopt, message }; };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        // needsValue moves the shared index onto the consumed value, so the loop's ++i then goes
        // on to the argument after it; at the last argument it returns false and leaves i
        // unchanged.
        const auto needsValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= arguments.size())
                return false;
            value = arguments[++i];
            return true;
        };
        juce::String value;

        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--list-parameters")
            options.listParameters = true;
        else if (arg == "--keep-latency")
            options.keepLatency = true;
        else if (arg == "--detect-key")
            options.detectKey = true;
        else if (arg == "--json")
            options.json = true;
        else if (arg == "--chords")
            options.printChords = true;
        else if (arg == "--bits")
        {
            if (! needsValue (value))
                return fail ("--bits needs a value: 16, 24 or 32f");
            // Both 32f and 32 give 32; 16 and 24 keep their numeric value.
            if (value == "16" || value == "24")
                options.bits = value.getIntValue();
            else if (value == "32f" || value == "32")
                options.bits = 32;
            else
                return fail ("--bits must be 16, 24 or 32f, not '" + value + "'");
        }
        else if (arg == "--gain")
        {
            if (! needsValue (value))
                return fail ("--gain needs a value in dB, for example --gain -3");
            if (! parseDecimal (value, options.gainDecibels))
                return fail ("--gain must be a number of dB, not '" + value + "'");
        }
        else if (arg == "--preset")
        {
            // The name is read straight into the option; an empty argument is accepted here, and
            // the later both-presets check treats it as not given.
            if (! needsValue (options.presetName))
                return fail ("--preset needs a preset name");
        }
        else if (arg == "--preset-file")
        {
            if (! needsValue (options.presetFile))
                return fail ("--preset-file needs a .vexp file");
        }
        else if (arg == "--midi")
        {
            if (! needsValue (options.midiFile))
                return fail ("--midi needs a standard MIDI file");
        }
        else if (arg == "--sidechain")
        {
            if (! needsValue (options.sidechainFile))
                return fail ("--sidechain needs an audio file: the chord source to follow");
        }
        else if (arg == "--block")
        {
            // The range check runs after parsing, so '0' parses but fails; '70000' fails the 65536
            // bound and '1234567890' fails the digit limit.
            if (! needsValue (value) || ! parseWholeNumber (value, options.blockSize)
                || options.blockSize < 1 || options.blockSize > 65536)
                return fail ("--block needs a block size from 1 to 65536");
        }
        else if (arg == "--set")
        {
            // The id before the first '=' must be nonempty after trimming; the value after it may
            // be empty, and later '=' signs stay in the value: 'a=b=c' sets a to 'b=c'.
            if (! needsValue (value) || ! value.containsChar ('=') || value.upToFirstOccurrenceOf ("=", false, false).trim().isEmpty())
                return fail ("--set needs ID=VALUE, for example --set glide=50");
            options.assignments.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                              value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg.startsWith ("-") && arg.length() > 1)
            return fail ("unknown option '" + arg + "' (see --help)");
        else
            positional.add (arg);
    }

    // Help and the parameter list end parsing before any other check, so they succeed even without
    // files or with conflicting options.
    if (options.help || options.listParameters)
        return { options, {} };

    // The checks run in this order, so with several conflicts only the first is reported.
    if (options.presetName.isNotEmpty() && options.presetFile.isNotEmpty())
        return fail ("use either --preset or --preset-file, not both");
    if (options.printChords && options.sidechainFile.isEmpty())
        return fail ("--chords needs --sidechain FILE: the chord source to follow");
    if (options.detectKey && options.sidechainFile.isNotEmpty())
        return fail ("--detect-key listens to IN only; --sidechain is for rendering");
    if (options.midiFile.isNotEmpty() && options.sidechainFile.isNotEmpty())
        return fail ("use either --midi or --sidechain, not both: each chooses its own harmony mode");

    // Key detection reads one file and writes none, while a render needs input and output: 'IN
    // --detect-key' has one positional and passes, 'IN OUT --detect-key' fails.
    const int wanted = options.detectKey ? 1 : 2;
    if (positional.size() != wanted)
        return fail (options.detectKey ? "--detect-key takes one input file: lira-render IN --detect-key"
                                       : "expected an input and an output file: lira-render IN OUT [options]");

    options.input = positional[0];
    // In key-detection mode output stays empty.
    if (! options.detectKey)
        options.output = positional[1];
    return { options, {} };
}

juce::String helpText()
{
    // Raw string literal printed as it stands; its option list has to be kept in step with the
    // parsing above when either changes.
    return R"(lira-render: harmonize a recorded vocal take, or find its key, with LIRA's engine.

Usage:
  lira-render IN OUT [options]        render IN through LIRA into the WAV file OUT
  lira-render IN --detect-key [--json] listen to IN and print its key
  lira-render IN OUT --sidechain FILE [--chords [--json]]
                                      render IN with chord mode following the chords in FILE

IN may be WAV, AIFF, FLAC or Ogg Vorbis, mono or stereo, at any sample rate. OUT is a stereo WAV at the
input's rate. OUT is written to a temporary file beside it and moved into place; the input is never
overwritten.

Options:
  --preset NAME        apply a factory preset by name, or a user preset from the presets folder
  --preset-file FILE   apply a .vexp preset file
  --set ID=VALUE       set a parameter (repeatable, applied after the preset). Real values in the units
                       of the parameter (dB, ms, ...); choices by index or by their text
  --midi FILE.mid      drive the MIDI harmony mode from a standard MIDI file (selects mode MIDI unless
                       --set mode=... says otherwise)
  --sidechain FILE     the chord source: a guitar or keyboard recording (mono or stereo, at the input's
                       sample rate) whose chords chord mode follows. Selects mode Acordes and switches
                       chFollow on unless --set says otherwise; silent past its end, cut at IN's end
  --chords             after rendering, print the followed chords, one line per change: the time in
                       seconds and the chord ("12.35  Am"); the render's summary goes to stderr
  --bits 16|24|32f     output sample format (default 24). 16 and 24-bit output clips beyond full scale;
                       lira-render says how many samples clipped
  --gain dB            gain applied to the output, for example --gain -3 (default 0)
  --block N            processing block size (default 512)
  --keep-latency       keep the engine's latency at the start instead of aligning OUT with IN
  --detect-key         print the detected key instead of rendering: listens as the editor's detector
                       button does and says "sin certeza" when the button would not set the key
  --json               machine-readable output for --detect-key, with "accepted": true|false, and for
                       --chords, an array of {"time", "chord", "root", "type"}
  --list-parameters    list the parameter ids with their ranges and items
  --help               this text

Examples:
  lira-render take.wav harmonies.wav --preset "Acordes pop"
  lira-render take.flac out.wav --set mode=Acordes --set chRoot=D --set v0_step="+5 QUINTA"
  lira-render take.wav out.wav --set outmode="Solo liras" --set v1_on=0 --bits 32f
  lira-render take.wav out.wav --midi chords.mid
  lira-render take.wav out.wav --sidechain guitar.wav --chords
  lira-render take.wav --detect-key --json

Exit codes: 0 done, 2 bad command line, 3 unreadable input or sidechain, 4 unknown or unreadable preset,
5 malformed MIDI file, 6 output not writable, 7 unknown parameter or value.
)";
}
} // namespace lira::cli
