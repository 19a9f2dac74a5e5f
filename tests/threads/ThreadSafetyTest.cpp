// Every thread that meets the processor, at once, for a bounded time: the audio thread runs blocks
// while a message thread applies, saves and loads presets and switches the compare slots as the
// editor does, a host thread saves and restores the state, and an editor thread drives the key
// detector, reads the feed and keeps the window scale in the editor state. Each thread checks what
// it gets on the way, and once they are all done the processor must be left whole and consistent.
// tools/tsan.sh builds and runs it with ThreadSanitizer, which CI does after the main suite.
#include "support/ParameterValues.h"
#include "support/Signals.h"
#include "support/TemporaryHome.h"

#include "engine/LiraProcessor.h"
#include "model/CompareSlots.h"
#include "model/ParameterLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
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

/** A problem seen on a worker thread, kept for the main thread to report: the first one, and how many. */
struct Problems
{
    std::atomic<int> count { 0 };
    std::atomic<const char*> first { nullptr };

    void note (bool ok, const char* what)
    {
        if (ok)
            return;
        const char* none = nullptr;
        first.compare_exchange_strong (none, what);
        count.fetch_add (1);
    }
};

bool isNoteOrNone (float note) { return note == -1.0f || (note >= 0.0f && note <= 127.0f); }
bool isLevel (float level) { return std::isfinite (level) && level >= 0.0f && level < 16.0f; }

/** False for anything outside the parameter's range, a NaN included. */
bool isInRange (const juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    return value >= range.start && value <= range.end;
}

/** A saved state is whole when it holds every parameter once, each with a value inside its range, and
    the editor's tree. */
bool isWholeState (LiraProcessor& processor, const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr || xml->getTagName() != lira::parameterTreeType || xml->getChildByName (lira::UiState::type) == nullptr)
        return false;
    int parameters = 0;
    for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto* parameter = processor.parameters.getParameter (child->getStringAttribute ("id"));
        if (parameter == nullptr || ! isInRange (*parameter, (float) child->getDoubleAttribute ("value", std::nan (""))))
            return false;
        ++parameters;
    }
    return parameters == processor.getParameters().size();
}

/** A user preset file is whole when it names every parameter presets may change, each once, with a
    value inside its range. */
bool isWholePreset (LiraProcessor& processor, const juce::File& file)
{
    const auto xml = juce::parseXML (file);
    if (xml == nullptr || xml->getTagName() != "VEXPRESET")
        return false;
    juce::StringArray named;
    for (const auto* element : xml->getChildWithTagNameIterator ("P"))
    {
        const auto id = element->getStringAttribute ("id");
        const auto* parameter = processor.parameters.getParameter (id);
        if (parameter == nullptr || named.contains (id) || processor.presetManager->isExcluded (id)
            || ! isInRange (*parameter, (float) element->getDoubleAttribute ("v", std::nan (""))))
            return false;
        named.add (id);
    }
    int presetParameters = 0;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            presetParameters += processor.presetManager->isExcluded (ranged->paramID) ? 0 : 1;
    return named.size() == presetParameters;
}
} // namespace

TEST (Threads, ProcessingPresetsStateAndEditorMeetWithoutRacesAndLeaveTheProcessorWhole)
{
    lira::test::TemporaryHome home;
    LiraProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto& presets = *processor.presetManager;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, presetRounds { 0 }, stateRounds { 0 }, editorRounds { 0 };
    Problems audioProblems, messageProblems, hostProblems, editorProblems;
    juce::MemoryBlock lastSavedState; // the host thread's; read once it has ended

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
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    audioProblems.note (std::isfinite (buffer.getSample (ch, i)) && std::abs (buffer.getSample (ch, i)) < 16.0f,
                                        "an output sample not finite or far beyond full scale");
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
                messageProblems.note (presets.loadUserPreset (files[i % files.size()]), "a saved user preset did not load");
            presets.stepPreset (i % 2 == 0 ? 1 : -1);
            processor.setParameterValue ("v0_lvl", (float) (i % 40) - 30.0f);

            lira::switchCompareSlot (processor.parameters, processor.compareSlotA, processor.compareSlotB, processor.compareSlot);
            messageProblems.note (processor.compareSlot == 0 || processor.compareSlot == 1, "the compare slot is neither A nor B");
            presetRounds.fetch_add (1);
        }
    });

    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            hostProblems.note (isWholeState (processor, state), "a saved state is not whole");
            processor.setStateInformation (state.getData(), (int) state.getSize());
            lastSavedState = state;
            stateRounds.fetch_add (1);
        }
    });

    std::thread editor ([&]
    {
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
            editorProblems.note (key.key >= -1 && key.key < 24 && key.confidence >= 0.0f && key.confidence <= 1.0f,
                                 "a key result out of range");
            const auto& feed = processor.feed;
            editorProblems.note (isNoteOrNone (feed.inputNote.load()) && isLevel (feed.inputLevel.load())
                                     && isLevel (feed.outputLevelL.load()) && isLevel (feed.outputLevelR.load()),
                                 "an input or output reading out of range");
            for (size_t k = 0; k < feed.voiceNote.size(); ++k)
                editorProblems.note (isNoteOrNone (feed.voiceNote[k].load()) && isLevel (feed.voiceLevel[k].load()),
                                     "a voice reading out of range");
            if (const int slot = feed.newestTraceSlot(); slot >= 0)
                for (const auto& row : feed.pitchTrace)
                    editorProblems.note (isNoteOrNone (row[(size_t) slot].load()), "a pitch trace value out of range");
            editorProblems.note (presets.getCurrentPresetName().isNotEmpty(), "no preset name");
            // The window being resized while the host saves and restores.
            const double scale = 0.6 + 0.01 * (i % 90);
            processor.uiState.setProperty ("scale", scale);
            // A restore in between may bring back a state saved before the first scale was set.
            const double readScale = processor.uiState.getProperty ("scale", scale);
            editorProblems.note (readScale >= 0.6 && readScale < 1.5, "a window scale nobody set");
            editorRounds.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    std::this_thread::sleep_for (std::chrono::duration<double> (runSeconds()));
    stop.store (true);
    audio.join();
    message.join();
    host.join();
    editor.join();

    for (const auto* problems : { &audioProblems, &messageProblems, &hostProblems, &editorProblems })
        EXPECT_EQ (problems->count.load(), 0) << "first: " << (problems->first.load() != nullptr ? problems->first.load() : "");

    ASSERT_GT (blocks.load(), 0);
    ASSERT_GT (presetRounds.load(), 0);
    ASSERT_GT (stateRounds.load(), 0);
    ASSERT_GT (editorRounds.load(), 0);

    // The last state the host saved comes back exactly, and saves again as the same block.
    processor.setStateInformation (lastSavedState.getData(), (int) lastSavedState.getSize());
    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);
    EXPECT_EQ (savedAgain, lastSavedState);

    // The compare slots hold whole snapshots: switching there and back returns to the same values,
    // and the slot left behind holds the values switched away from.
    const auto before = lira::test::parameterValues (processor);
    lira::switchCompareSlot (processor.parameters, processor.compareSlotA, processor.compareSlotB, processor.compareSlot);
    const auto& left = processor.compareSlot == 0 ? processor.compareSlotB : processor.compareSlotA;
    for (const auto& [id, value] : before)
        EXPECT_EQ ((float) (double) left.getChildWithProperty ("id", id).getProperty ("value"), value) << id;
    lira::switchCompareSlot (processor.parameters, processor.compareSlotA, processor.compareSlotB, processor.compareSlot);
    EXPECT_EQ (lira::test::parameterValues (processor), before);

    // Every user preset saved on the way was written whole.
    const auto files = lira::PresetManager::listUserPresets();
    EXPECT_FALSE (files.isEmpty());
    for (const auto& file : files)
        EXPECT_TRUE (isWholePreset (processor, file)) << file.getFileName();
}
