// Every thread that meets the processor, at once, for a bounded time: the audio thread runs blocks
// while a message thread applies, saves and loads presets and toggles compare, a host thread saves
// and restores the state, and an editor thread drives the key detector, reads the feed and keeps
// the window scale in the editor state.
// Built with ThreadSanitizer by tools/tsan.sh; in the normal suite it is a plain concurrency run.
#include "support/Signals.h"

#include "engine/LiraProcessor.h"
#include "model/CompareSlots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
double runSeconds()
{
    if (const char* s = std::getenv ("LIRA_THREADS_SECONDS"))
        return std::max (0.1, std::atof (s));
    return 1.5;
}

/** Keeps user preset files out of the real home folder. */
struct PrivateHome
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lira-threads", "");
    juce::String previous = juce::String (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "");

    PrivateHome()
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~PrivateHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
};
} // namespace

TEST (Threads, ProcessingPresetsStateAndEditorMeetWithoutRaces)
{
    PrivateHome home;
    LiraProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto& presets = *processor.presetManager;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, presetRounds { 0 }, stateRounds { 0 }, editorRounds { 0 };

    std::thread audio ([&]
    {
        const auto tone = lira::test::sungTone (220.0, 48000.0, 48000, 0.4f, 20.0);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi, noMidi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 0);
        size_t position = 0;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, tone.data() + position, 256);
            position = (position + 256) % (tone.size() - 256);
            processor.processBlock (buffer, blocks.load() % 50 == 0 ? midi : noMidi);
            blocks.fetch_add (1);
        }
    });

    std::thread message ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            presets.applyFactoryPreset (i % std::max (1, presets.getNumFactoryPresets()));
            if (i % 4 == 0)
                presets.saveUserPreset ("Hilo " + juce::String (i % 3));
            const auto files = lira::PresetManager::listUserPresets();
            if (! files.isEmpty())
                presets.loadUserPreset (files[i % files.size()]);
            presets.stepPreset (i % 2 == 0 ? 1 : -1);
            processor.setParameterValue ("v0_lvl", (float) (i % 40) - 30.0f);

            lira::switchCompareSlot (processor.parameters, processor.compareSlotA, processor.compareSlotB, processor.compareSlot);
            presetRounds.fetch_add (1);
        }
    });

    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            stateRounds.fetch_add (1);
        }
    });

    std::thread editor ([&]
    {
        float sink = 0.0f;
        for (int i = 0; ! stop.load(); ++i)
        {
            if (i % 20 == 0)
            {
                processor.feed.keyDetectResetRequest.exchange (true);
                processor.feed.keyDetectActive.exchange (true);
            }
            else if (i % 20 == 10)
            {
                processor.feed.keyDetectActive.exchange (false);
            }
            const auto key = processor.feed.keyResult.read();
            sink += key.confidence + processor.feed.inputNote.load() + processor.feed.inputLevel.load();
            for (int k = 0; k < 4; ++k)
                sink += processor.feed.voiceNote[(size_t) k].load() + processor.feed.voiceLevel[(size_t) k].load();
            const int slot = processor.feed.newestTraceSlot();
            if (slot >= 0)
                sink += processor.feed.pitchTrace[0][(size_t) slot].load();
            sink += (float) presets.getCurrentPresetName().length();
            // The window being resized while the host saves and restores.
            processor.uiState.setProperty ("scale", 0.6 + 0.01 * (i % 90));
            sink += (float) (double) processor.uiState.getProperty ("scale");
            editorRounds.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        volatile float keep = sink; // the reads must not be optimised away
        (void) keep;
    });

    std::this_thread::sleep_for (std::chrono::duration<double> (runSeconds()));
    stop.store (true);
    audio.join();
    message.join();
    host.join();
    editor.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (presetRounds.load(), 0);
    EXPECT_GT (stateRounds.load(), 0);
    EXPECT_GT (editorRounds.load(), 0);
}
