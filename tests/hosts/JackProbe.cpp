// A small JACK client that drives a plug-in host running on the same server: it sings into the
// host's audio inputs, records its outputs, holds a MIDI key half-way through and reads the
// latency the host reports for its outputs. With --chords it plays a chord into the chord source's
// port half-way through instead, and checks that the harmony follows it. Used with jalv on a
// private dummy server.
#include "engine/Latency.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <initializer_list>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Probe
{
    jack_port_t* voice = nullptr;
    jack_port_t* keys = nullptr;
    jack_port_t* left = nullptr;
    jack_port_t* chords = nullptr;
    std::vector<float> input, chordInput, recorded;
    std::atomic<size_t> position { 0 };
    size_t noteAt = 0;
    bool noteSent = false;
};

int process (jack_nframes_t frames, void* arg)
{
    auto& probe = *static_cast<Probe*> (arg);
    auto* out = static_cast<float*> (jack_port_get_buffer (probe.voice, frames));
    auto* in = static_cast<float*> (jack_port_get_buffer (probe.left, frames));
    auto* chords = static_cast<float*> (jack_port_get_buffer (probe.chords, frames));
    void* midi = jack_port_get_buffer (probe.keys, frames);
    jack_midi_clear_buffer (midi);

    const size_t start = probe.position.load();
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const size_t n = start + i;
        out[i] = n < probe.input.size() ? probe.input[n] : 0.0f;
        chords[i] = n < probe.chordInput.size() ? probe.chordInput[n] : 0.0f;
        if (n < probe.recorded.size())
            probe.recorded[n] = in[i];
    }
    if (probe.noteAt > 0 && ! probe.noteSent && start + frames > probe.noteAt)
    {
        const unsigned char noteOn[3] = { 0x90, 64, 100 };
        jack_midi_event_write (midi, 0, noteOn, 3);
        probe.noteSent = true;
    }
    probe.position.store (start + frames);
    return 0;
}

double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace

/** The framework's own base64 flavour ("<size>.<chars>", 6 bits at a time, least significant first),
    which its LV2 wrapper expects for the saved state string. */
std::string frameworkBase64 (const std::string& bytes)
{
    static const char table[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string out = std::to_string (bytes.size()) + ".";
    const size_t numChars = (bytes.size() * 8 + 5) / 6;
    for (size_t i = 0; i < numChars; ++i)
    {
        int value = 0, got = 0;
        for (size_t bit = i * 6; got < 6 && bit / 8 < bytes.size(); ++bit, ++got)
            value |= (((unsigned char) bytes[bit / 8] >> (bit % 8)) & 1) << got;
        out += table[value];
    }
    return out;
}

/** Writes an LV2 state folder (as jalv -l loads it) whose plug-in state sets the given parameters:
    the values a user would set before playing. */
int writeState (const std::string& folder, const std::vector<std::pair<const char*, float>>& values)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <LIRAPARAMS>";
    for (const auto& [id, value] : values)
        xml += "<PARAM id=\"" + std::string (id) + "\" value=\"" + std::to_string (value) + "\"/>";
    xml += "</LIRAPARAMS>";
    std::string block = "VC2!";
    const auto length = (uint32_t) xml.size();
    for (int i = 0; i < 4; ++i)
        block += (char) ((length >> (8 * i)) & 0xff);
    block += xml;
    block += '\0';

    const std::string prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                 "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";
    std::ofstream manifest (folder + "/manifest.ttl");
    manifest << prefixes << "<state.ttl>\n\ta pset:Preset ;\n\tlv2:appliesTo <https://qksonido.com/plugins/lira> ;\n"
             << "\trdfs:seeAlso <state.ttl> .\n";
    std::ofstream state (folder + "/state.ttl");
    state << prefixes << "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <https://qksonido.com/plugins/lira> ;\n"
          << "\tstate:state [\n\t\t<https://qksonido.com/plugins/lira:StateString> \"" << frameworkBase64 (block) << "\"\n\t] .\n";
    return manifest && state ? 0 : 1;
}

/** Whether a frequency's pitch class is one of the chord's (root and intervals in semitones). */
bool inChord (double hz, int root, std::initializer_list<int> intervals)
{
    const int pitchClass = (((int) std::lround (69.0 + 12.0 * std::log2 (hz / 440.0)) - root) % 12 + 12) % 12;
    return std::find (intervals.begin(), intervals.end(), pitchClass) != intervals.end();
}

/** B major on the chord source, as the tones of a keyboard: nothing in common with A minor. */
std::vector<float> bMajorChord (double rate, int numSamples)
{
    std::vector<float> chord ((size_t) numSamples, 0.0f);
    for (double note : { 47.0, 54.0, 59.0, 63.0, 66.0 })
    {
        const auto tone = lira::test::sine (lira::test::noteToHz (note), rate, numSamples, 0.12f);
        for (size_t i = 0; i < chord.size(); ++i)
            chord[i] += tone[i];
    }
    return chord;
}

int main (int argc, char** argv)
{
    // MIDI harmony, harmonies only.
    if (argc == 3 && std::string (argv[1]) == "--write-state")
        return writeState (argv[2], { { "mode", 1.0f }, { "outmode", 1.0f } });
    // Chord harmony following the chord source, harmonies only, one voice (a third above).
    if (argc == 3 && std::string (argv[1]) == "--write-chord-state")
        return writeState (argv[2], { { "mode", 2.0f }, { "outmode", 1.0f }, { "chFollow", 1.0f }, { "v1_on", 0.0f } });
    const bool chordRun = argc == 3 && std::string (argv[1]) == "--chords";
    if (argc != 2 && ! chordRun)
    {
        std::fprintf (stderr, "usage: %s [--chords] HOST_CLIENT_NAME | --write-state FOLDER | --write-chord-state FOLDER\n", argv[0]);
        return 2;
    }
    const std::string host = argv[argc - 1];
    jack_status_t status {};
    jack_client_t* client = jack_client_open ("lira_probe", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "cannot connect to the JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }

    Probe probe;
    const double rate = jack_get_sample_rate (client);
    const size_t seconds = 4;
    probe.input = lira::test::sungTone (220.0, rate, (int) (rate * seconds));
    probe.recorded.assign (probe.input.size(), 0.0f);
    const size_t half = probe.input.size() / 2;
    if (chordRun)
    {
        probe.chordInput.assign (half, 0.0f);
        const auto chord = bMajorChord (rate, (int) (probe.input.size() - half));
        probe.chordInput.insert (probe.chordInput.end(), chord.begin(), chord.end());
    }
    else
    {
        probe.noteAt = half;
    }
    probe.voice = jack_port_register (client, "voice", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    probe.chords = jack_port_register (client, "chords", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    probe.keys = jack_port_register (client, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    probe.left = jack_port_register (client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, &probe);
    if (jack_activate (client) != 0)
        return 1;

    int failures = 0;
    const auto connect = [&] (const std::string& from, const std::string& to)
    {
        if (jack_connect (client, from.c_str(), to.c_str()) != 0)
        {
            std::printf ("FAIL: cannot connect %s to %s\n", from.c_str(), to.c_str());
            ++failures;
        }
    };
    connect ("lira_probe:voice", host + ":audio_in_1");
    connect ("lira_probe:voice", host + ":audio_in_2");
    connect ("lira_probe:keys", host + ":in");
    connect (host + ":audio_out_1", "lira_probe:left");
    if (chordRun)
        connect ("lira_probe:chords", host + ":audio_in_3");
    // Start the recording once everything is wired.
    probe.position.store (0);
    probe.noteSent = false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds * 4 + 10);
    while (probe.position.load() < probe.input.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    if (probe.position.load() < probe.input.size())
    {
        std::printf ("FAIL: the server did not run the graph in time\n");
        ++failures;
    }

    if (chordRun)
    {
        // Chord mode, the manual chord A minor: the voice sings a tone of A minor until the chord
        // source plays B major, then one of B major.
        const auto pitchOf = [&] (size_t from, size_t to)
        {
            return lira::test::estimatePitchHz (std::vector<float> (probe.recorded.begin() + (long) from, probe.recorded.begin() + (long) to), rate);
        };
        const double before = pitchOf (half / 2, half), after = pitchOf (half + half / 2, probe.recorded.size());
        std::printf ("harmony %.1f Hz before the chord source plays, %.1f Hz while it plays B major\n", before, after);
        if (! (before > 0.0 && inChord (before, 9, { 0, 3, 7 })))
        {
            std::printf ("FAIL: the harmony is not on the chosen chord (A minor) before the chord source plays\n");
            ++failures;
        }
        if (! (after > 0.0 && inChord (after, 11, { 0, 4, 7 })))
        {
            std::printf ("FAIL: the harmony does not follow B major on the chord source\n");
            ++failures;
        }
        jack_deactivate (client);
        jack_client_close (client);
        return failures == 0 ? 0 : 1;
    }

    // jalv 1.6 adds the plug-in's latency to its ports' ranges (upstream on the inputs' capture
    // ranges, downstream on the outputs' playback ranges); take the largest it announced.
    jack_recompute_total_latencies (client);
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    jack_nframes_t announced = 0;
    for (const char* port : { ":audio_in_1", ":audio_out_1" })
        for (const auto mode : { JackCaptureLatency, JackPlaybackLatency })
            if (auto* handle = jack_port_by_name (client, (host + port).c_str()))
            {
                jack_latency_range_t range {};
                jack_port_get_latency_range (handle, mode, &range);
                announced = std::max (announced, range.max);
            }
    const auto expectedLatency = (jack_nframes_t) lira::latencySamplesAt (rate);
    std::printf ("latency announced to JACK: %u frames (plug-in latency %u at %.0f Hz)\n", announced, expectedLatency, rate);
    if (announced < expectedLatency)
    {
        std::printf ("FAIL: JACK does not see the plug-in's latency\n");
        ++failures;
    }

    // Harmonies only, MIDI mode: silent before the key is held, audible after.
    const double before = rms (probe.recorded, half / 2, half);
    const double after = rms (probe.recorded, half + half / 2, probe.recorded.size());
    std::printf ("output rms without a key %.5f, with a key held %.5f\n", before, after);
    if (before > 0.005)
    {
        std::printf ("FAIL: harmonies sound before a key is held (mode or output parameter not taken)\n");
        ++failures;
    }
    if (after < 0.02)
    {
        std::printf ("FAIL: no harmony after the MIDI key\n");
        ++failures;
    }

    jack_deactivate (client);
    jack_client_close (client);
    return failures == 0 ? 0 : 1;
}
