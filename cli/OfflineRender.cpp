/*
 * Drives the processor offline over an input file. prepareForFile sets the layout and rate.
 * renderFile or detectKey then runs processFile, which reads fixed-size blocks, adds the chord
 * source's channels and that block's MIDI, processes them and hands each result to a handler. The
 * handler either writes audio or ticks the key detector. prepareForFile must come first so the
 * buses match the buffers processFile builds.
 */
#include "cli/OfflineRender.h"

namespace lira::cli
{
namespace
{
    /** Reads the part of a file inside [position, position + n) into the start of the buffer; silence past its end. */
    bool readPart (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, juce::int64 position, int n)
    {
        // fromFile is how many of the n samples lie inside the file. Past the end it clamps to 0,
        // the read is skipped and the cleared buffer stays silent.
        const int fromFile = (int) juce::jlimit<juce::int64> (0, n, reader.lengthInSamples - position);
        return fromFile <= 0 || reader.read (&buffer, 0, fromFile, position, true, true);
    }

    /** Feeds the input and the chord source (silence past their ends) block by block and hands each
        processed block on. */
    template <typename BlockHandler>
    bool processFile (LiraProcessor& processor, juce::AudioFormatReader& reader, juce::AudioFormatReader* chordSource,
                      const juce::MidiBuffer& midi, int blockSize, juce::int64 totalLength, const ProgressCallback& progress,
                      BlockHandler&& handle)
    {
        // At least two channels, so the stereo output can be written back into the same buffer
        // even for a mono input.
        const int channels = std::max (2, processor.getTotalNumInputChannels());
        const int mainInputs = processor.getMainBusNumInputChannels();
        juce::AudioBuffer<float> buffer (channels, blockSize), chords (2, chordSource != nullptr ? blockSize : 0);
        juce::MidiBuffer blockMidi;

        for (juce::int64 position = 0; position < totalLength; position += blockSize)
        {
            const int n = (int) std::min<juce::int64> (blockSize, totalLength - position);
            buffer.setSize (channels, n, false, false, true);
            buffer.clear();
            if (! readPart (reader, buffer, position, n))
                return false;

            // The chord source's channels follow the main input's.
            if (chordSource != nullptr)
            {
                chords.setSize (2, n, false, false, true);
                chords.clear();
                if (! readPart (*chordSource, chords, position, n))
                    return false;
                // Chord channels sit after the main input's: with a stereo input and a stereo
                // source, buffer channels 2 and 3 get source channels 0 and 1.
                for (int ch = mainInputs; ch < channels; ++ch)
                    buffer.copyFrom (ch, 0, chords, ch - mainInputs, 0, n);
            }

            blockMidi.clear();
            // Takes the events in [position, position + n) and shifts them to block time. An event
            // at sample 1030 lands at 6 in the block starting at 1024.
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

void prepareForFile (LiraProcessor& processor, const juce::AudioFormatReader& reader, int blockSize,
                     const juce::AudioFormatReader* chordSource)
{
    const auto channelsOf = [] (const juce::AudioFormatReader* r)
    { return juce::AudioChannelSet::canonicalChannelSet (r != nullptr ? (int) r->numChannels : 0); };
    processor.setBusesLayout (processor.layoutWith (channelsOf (&reader), juce::AudioChannelSet::stereo(), channelsOf (chordSource)));
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (reader.sampleRate, blockSize);
    processor.prepareToPlay (reader.sampleRate, blockSize);
}

bool renderFile (LiraProcessor& processor, juce::AudioFormatReader& reader, juce::AudioFormatReader* chordSource,
                 const juce::MidiBuffer& midi, int blockSize, bool keepLatency, OutputLevel& level,
                 juce::AudioFormatWriter& writer, const ProgressCallback& progress, const BlockCallback& afterBlock)
{
    const juce::int64 latency = processor.getLatencySamples();
    const juce::int64 skip = keepLatency ? 0 : latency;

    // Rendering latency samples past the input's end, which read as silence, brings out the tail
    // the latency delayed.
    return processFile (processor, reader, chordSource, midi, blockSize, reader.lengthInSamples + latency, progress,
                        [&] (juce::AudioBuffer<float>& block, juce::int64 position, int n)
                        {
                            // afterBlock runs for every block, including those dropped as latency.
                            if (afterBlock)
                                afterBlock (position + n);
                            // offset is how much of this block still falls inside the skipped
                            // latency. With latency 700 and blocks of 512, block 0 is dropped
                            // whole and the block at 512 writes its last 324 samples.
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
    processFile (processor, reader, nullptr, {}, blockSize, reader.lengthInSamples, progress,
                 [&] (juce::AudioBuffer<float>&, juce::int64, int n)
                 {
                     // Each block advances the detector by its duration: 512 samples at 48000 Hz
                     // is about 10.7 ms. The handler never stops the loop, so the whole file is
                     // fed.
                     detection.tick (n * secondsPerSample);
                     return true;
                 });
    // The state is read before cancel ends the session.
    const bool accepted = detection.getState() == KeyDetection::State::detected;
    detection.cancel();
    return { detection.getLatest(), accepted };
}
} // namespace lira::cli
