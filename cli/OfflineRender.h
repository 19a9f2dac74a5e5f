#pragma once

#include "cli/OutputLevel.h"
#include "engine/LiraProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace lira::cli
{
using ProgressCallback = std::function<void (double fraction)>;
/** Called after each processed block with the number of input samples processed so far. */
using BlockCallback = std::function<void (juce::int64 samplesDone)>;

/** Prepares the processor for a file: its rate, mono or stereo in, stereo out, offline, and the chord
    source's bus with as many channels as its file has (none without one). */
void prepareForFile (LiraProcessor& processor, const juce::AudioFormatReader& reader, int blockSize,
                     const juce::AudioFormatReader* chordSource = nullptr);

/** Runs the whole file through the processor and writes the result through the output level.
    Aligned output drops the first latency samples and renders the tail instead, so it is exactly as
    long as the input. A chord source plays beside it on its bus, silent past its end. */
bool renderFile (LiraProcessor& processor, juce::AudioFormatReader& reader, juce::AudioFormatReader* chordSource,
                 const juce::MidiBuffer& midi, int blockSize, bool keepLatency, OutputLevel& level,
                 juce::AudioFormatWriter& writer, const ProgressCallback& progress, const BlockCallback& afterBlock = {});

/** What the key detector made of a file: its answer, and whether the acceptance rule the editor's
    detector button uses would have set it. */
struct KeyReport
{
    KeyResult result;
    bool accepted = false;
};

/** Listens to the file with the key detector as one press of the editor's button would: until a
    result is sure enough, the time limit passes or the file ends. */
KeyReport detectKey (LiraProcessor& processor, juce::AudioFormatReader& reader, int blockSize, const ProgressCallback& progress);
} // namespace lira::cli
