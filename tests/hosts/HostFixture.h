#pragma once

#include "support/ParameterByName.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace lira::hosttest
{
enum class Format
{
    vst3,
    lv2
};

const char* formatName (Format format);

/** The LV2 URI the bundle declares. */
extern const char* const lv2Uri;

/** Loads the built bundle of one format through the framework's hosting classes, the way a
    DAW does (scan, describe, instantiate). Fails the calling test when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> loadLira (Format format, double sampleRate = 48000.0, int blockSize = 512);

/** Sets a parameter the way a host's automation does, by its real value: a choice by its item
    index, a switch by 0 or 1. A continuous hosted parameter gets the value typed as a bare number,
    which an LV2 host reads as the real value but a VST3 host hands to the plug-in, which reads it
    in the unit the parameter shows (0.3 on a percentage is 0.3 %): use typeValue() there. */
void setRealValue (juce::AudioProcessorParameter& parameter, float realValue);

/** Sets a parameter the way a user types a value into a host's generic editor. */
void typeValue (juce::AudioProcessorParameter& parameter, const juce::String& text);

using lira::test::findByName;

/** The latency a VST3 host reads straight from the plug-in's audio processor interface, which hosts
    may do before any prepare; -1 for other formats. */
int vst3ProcessorLatency (juce::AudioPluginInstance& plugin);

/** JUCE 7.0.5's LV2 host reads scale-point labels as Latin-1; this undoes that for comparisons. */
juce::String undoLatin1Reading (const juce::String& text);

/** Runs the message loop for a while so that asynchronous work (editor, parameter messages) happens. */
void pumpMessages (int milliseconds);

/** Runs the plug-in over a mono signal copied to both inputs; returns the two output channels. */
struct Rendered
{
    std::vector<float> left, right;
};
Rendered render (juce::AudioPluginInstance& plugin, const std::vector<float>& input, int blockSize,
                 const std::vector<std::pair<int, juce::MidiMessage>>& midi = {});

/** Both formats, for parameterised tests. */
class EachFormat : public ::testing::TestWithParam<Format>
{
};

std::string formatTestName (const ::testing::TestParamInfo<Format>& info);
} // namespace lira::hosttest
