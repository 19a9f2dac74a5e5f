#include "cli/OfflineRender.h"

namespace lira::cli
{
namespace
{
    /** Feeds the input (silence past its end) block by block and hands each processed block on. */
    template <typename BlockHandler>
    bool processFile (LiraProcessor& processor, juce::AudioFormatReader& reader, const juce::MidiBuffer& midi,
                      int blockSize, juce::int64 totalLength, const ProgressCallback& progress, BlockHandler&& handle)
    {
        const juce::int64 inputLength = reader.lengthInSamples;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer blockMidi;

        for (juce::int64 position = 0; position < totalLength; position += blockSize)
        {
            const int n = (int) std::min<juce::int64> (blockSize, totalLength - position);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();

            const int fromInput = (int) juce::jlimit<juce::int64> (0, n, inputLength - position);
            if (fromInput > 0 && ! reader.read (&buffer, 0, fromInput, position, true, true))
                return false;

            blockMidi.clear();
            blockMidi.addEvents (midi, (int) position, n, -(int) position);
            processor.processBlock (buffer, blockMidi);

            if (! handle (buffer, position, n))
                return false;
            if (progress)
                progress ((double) (position + n) / (double) totalLength);
        }
        return true;
    }
} // namespace

void prepareForFile (LiraProcessor& processor, const juce::AudioFormatReader& reader, int blockSize)
{
    processor.setBusesLayout (processor.layoutWith (juce::AudioChannelSet::canonicalChannelSet ((int) reader.numChannels),
                                                    juce::AudioChannelSet::stereo()));
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (reader.sampleRate, blockSize);
    processor.prepareToPlay (reader.sampleRate, blockSize);
}

bool renderFile (LiraProcessor& processor, juce::AudioFormatReader& reader, const juce::MidiBuffer& midi,
                 int blockSize, bool keepLatency, OutputLevel& level, juce::AudioFormatWriter& writer,
                 const ProgressCallback& progress)
{
    const juce::int64 latency = processor.getLatencySamples();
    const juce::int64 skip = keepLatency ? 0 : latency;

    return processFile (processor, reader, midi, blockSize, reader.lengthInSamples + latency, progress,
                        [&] (juce::AudioBuffer<float>& block, juce::int64 position, int n)
                        {
                            const int offset = (int) juce::jlimit<juce::int64> (0, n, skip - position);
                            if (offset >= n)
                                return true;
                            level.apply (block, offset, n - offset);
                            return writer.writeFromAudioSampleBuffer (block, offset, n - offset);
                        });
}

KeyReport detectKey (LiraProcessor& processor, juce::AudioFormatReader& reader, int blockSize, const ProgressCallback& progress)
{
    // The same session and rule as the editor's button, ticked by the blocks instead of a timer;
    // a report only reads, so nothing is applied.
    KeyDetection detection (processor.feed, [] (int) {});
    detection.start();
    const double secondsPerSample = 1.0 / reader.sampleRate;
    processFile (processor, reader, {}, blockSize, reader.lengthInSamples, progress,
                 [&] (juce::AudioBuffer<float>&, juce::int64, int n)
                 {
                     detection.tick (n * secondsPerSample);
                     return true;
                 });
    const bool accepted = detection.getState() == KeyDetection::State::detected;
    detection.cancel();
    return { detection.getLatest(), accepted };
}
} // namespace lira::cli
