#pragma once

#include "engine/LiraProcessor.h"

#include <functional>
#include <vector>

namespace lira::test
{
/** Runs a LiraProcessor offline: prepare at a rate and block size, feed audio and MIDI block by
    block, collect the output and let a test look at the analysis feed after every block. */
class OfflineRunner
{
public:
    struct Options
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        int inputChannels = 1;  // 1 = mono in, 2 = stereo in
        int outputChannels = 2; // 1 = mono out, 2 = stereo out
        int chordSourceChannels = 0; // the chord source's bus: 0 = off, 1 = mono, 2 = stereo
        LiraProcessor::ChordSourceInput chordSourceInput = LiraProcessor::ChordSourceInput::sidechainBus;
    };

    OfflineRunner();
    explicit OfflineRunner (Options options);

    LiraProcessor& processor() { return *proc; }
    const Options& options() const { return opts; }

    /** Sets a parameter by id through the processor's write path. */
    void set (const juce::String& id, float value) { proc->setParameterValue (id, value); }

    /** Processes the input (one vector per input channel, the main input's then the chord source's,
        or one mono vector copied to every input channel) and returns the output channels. MIDI events are keyed by absolute sample
        index; each lands in the block containing it. afterBlock runs after every block with
        the index of the block's first sample. */
    std::vector<std::vector<float>> run (const std::vector<std::vector<float>>& input,
                                         const std::vector<std::pair<int, juce::MidiMessage>>& midi = {},
                                         const std::function<void (int)>& afterBlock = {});

    /** Convenience: mono input, returns channel 0 (or the only channel). */
    std::vector<float> runMono (const std::vector<float>& input,
                                const std::vector<std::pair<int, juce::MidiMessage>>& midi = {},
                                const std::function<void (int)>& afterBlock = {});

private:
    Options opts;
    std::unique_ptr<LiraProcessor> proc;
};
} // namespace lira::test
