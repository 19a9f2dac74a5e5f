#pragma once

#include "engine/LiraProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace lira::cli
{
using ProgressCallback = std::function<void (double fraction)>;

/** Prepares the processor for a file: its rate, mono or stereo in, stereo out, offline. */
void prepareForFile (LiraProcessor& processor, const juce::AudioFormatReader& reader, int blockSize);

/** Runs the whole file through the processor and writes the result. Aligned output drops the
    first latency samples and renders the tail instead, so it is exactly as long as the input. */
bool renderFile (LiraProcessor& processor, juce::AudioFormatReader& reader, const juce::MidiBuffer& midi,
                 int blockSize, bool keepLatency, juce::AudioFormatWriter& writer, const ProgressCallback& progress);

/** Listens to the whole file with the key detector and returns its final result. */
KeyResult detectKey (LiraProcessor& processor, juce::AudioFormatReader& reader, int blockSize, const ProgressCallback& progress);
} // namespace lira::cli
