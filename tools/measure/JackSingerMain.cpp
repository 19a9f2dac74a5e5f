// A JACK client that sings the test phrase (tests/support/SungPhrase) into a port for as long as it runs, so the
// standalone app hears a voice without a sound card (editor_cpu.sh --sing).
//
//   lira_jack_singer TARGET_PORT        e.g. LIRA:in_1

#include "support/SungPhrase.h"

#include <jack/jack.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

namespace
{
std::atomic<bool> running { true };

struct Singer
{
    jack_port_t* port = nullptr;
    lira::test::SungPhrase phrase;
    long long position = 0;
};

int process (jack_nframes_t frames, void* arg)
{
    auto& singer = *static_cast<Singer*> (arg);
    auto* out = static_cast<float*> (jack_port_get_buffer (singer.port, frames));
    singer.phrase.read (singer.position, out, (int) frames);
    singer.position += frames;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: lira_jack_singer TARGET_PORT\n";
        return 2;
    }
    jack_client_t* client = jack_client_open ("lira_singer", JackNoStartServer, nullptr);
    if (client == nullptr)
    {
        std::cerr << "no JACK server\n";
        return 1;
    }

    Singer singer;
    singer.phrase = lira::test::makeSungPhrase ((double) jack_get_sample_rate (client));
    singer.port = jack_port_register (client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback (client, process, &singer);
    if (singer.port == nullptr || jack_activate (client) != 0)
    {
        std::cerr << "could not start singing\n";
        return 1;
    }

    // The app may register its ports a moment after it starts.
    bool connected = false;
    for (int attempt = 0; attempt < 100 && ! connected; ++attempt)
    {
        connected = jack_connect (client, jack_port_name (singer.port), argv[1]) == 0;
        if (! connected)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    if (! connected)
        std::cerr << "could not connect to " << argv[1] << "\n";

    std::signal (SIGINT, [] (int) { running = false; });
    std::signal (SIGTERM, [] (int) { running = false; });
    while (running)
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    jack_client_close (client);
    return connected ? 0 : 1;
}
