/*
 * Drives a LiraProcessor outside a host. The constructor sets the bus layout, rate and block size,
 * then prepares it; run slices whole input vectors into blocks, places each MIDI event in the
 * block holding its sample index, calls processBlock and copies each block into full-length output
 * vectors. runMono wraps run for one vector in and channel 0 out.
 */
#include "support/OfflineRunner.h"

namespace lira::test
{
OfflineRunner::OfflineRunner() : OfflineRunner (Options {}) {}

OfflineRunner::OfflineRunner (Options options)
    : opts (options), proc (std::make_unique<LiraProcessor> (options.chordSourceInput))
{
    const auto setFor = [] (int channels) { return juce::AudioChannelSet::canonicalChannelSet (channels); };
    // The layout is set before prepareToPlay; a rejected layout is caught only by the assert,
    // which compiles out of release builds.
    const bool accepted = proc->setBusesLayout (proc->layoutWith (setFor (opts.inputChannels), setFor (opts.outputChannels),
                                                                  setFor (opts.chordSourceChannels)));
    jassert (accepted);
    juce::ignoreUnused (accepted);

    proc->setRateAndBufferSizeDetails (opts.sampleRate, opts.blockSize);
    proc->prepareToPlay (opts.sampleRate, opts.blockSize);
}

std::vector<std::vector<float>> OfflineRunner::run (const std::vector<std::vector<float>>& input,
                                                    const std::vector<std::pair<int, juce::MidiMessage>>& midi,
                                                    const std::function<void (int)>& afterBlock)
{
    const int numIn = proc->getTotalNumInputChannels();
    const int numOut = proc->getTotalNumOutputChannels();
    // processBlock works in place, so the buffer needs as many channels as the wider side.
    const int channels = std::max (numIn, numOut);
    // The length comes from the first vector; every other input vector must be at least as long.
    const int length = input.empty() ? 0 : (int) input[0].size();

    std::vector<std::vector<float>> output ((size_t) numOut, std::vector<float> ((size_t) length, 0.0f));
    juce::AudioBuffer<float> buffer (channels, opts.blockSize);
    juce::MidiBuffer midiBlock;

    for (int start = 0; start < length; start += opts.blockSize)
    {
        const int n = std::min (opts.blockSize, length - start);
        // The last block may be shorter: 1000 samples at 512 run as 512 then 488.
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        for (int ch = 0; ch < numIn; ++ch)
        {
            // With fewer vectors than input channels the last vector repeats, so one mono vector
            // feeds every channel.
            const auto& src = input[std::min ((size_t) ch, input.size() - 1)];
            buffer.copyFrom (ch, 0, src.data() + start, n);
        }

        midiBlock.clear();
        // Events outside [0, length) never land in any block; positions become offsets within the
        // block.
        for (const auto& [position, message] : midi)
            if (position >= start && position < start + n)
                midiBlock.addEvent (message, position - start);

        proc->processBlock (buffer, midiBlock);

        for (int ch = 0; ch < numOut; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, output[(size_t) ch].begin() + start);

        if (afterBlock)
            afterBlock (start);
    }
    return output;
}

std::vector<float> OfflineRunner::runMono (const std::vector<float>& input,
                                           const std::vector<std::pair<int, juce::MidiMessage>>& midi,
                                           const std::function<void (int)>& afterBlock)
{
    return run ({ input }, midi, afterBlock)[0];
}
} // namespace lira::test
