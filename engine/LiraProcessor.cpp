/*
 * Runs the harmonizer inside a plug-in host: buses depend on where the chord source arrives, and
 * each block flows through `processBlock`. There, parameters are read once, the chord source is
 * mixed to mono for the chord follower, and the main channels are cut into chunks of
 * `monoBuffer`'s size and then into runs of `VoiceMix::maxRun`. Each run first analyses sample by
 * sample into the signal rings, then renders the voices from ring content a latency back, then
 * mixes them with the dry voice delayed by that same latency. Meters, notes and pitch traces are
 * published to `feed` for the editor. `prepareToPlay` sizes the buffers, and `startStreamAfresh`
 * clears the sound path without touching key detection.
 */
#include "engine/LiraProcessor.h"

#include "model/ParameterAccess.h"
#include "model/ParameterIds.h"
#include "model/ParameterLayout.h"
#include "model/PluginState.h"
#include "model/Rounding.h"

using namespace lira;

namespace
{
    // Per thread, so format glue creating processors on different threads each sees its own newest
    // instance.
    thread_local LiraProcessor* newestProcessor = nullptr;
} // namespace

juce::AudioProcessor::BusesProperties LiraProcessor::busesFor (ChordSourceInput chordSourceInput)
{
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // Off by default, so a host that does not know sidechains sees the buses it always saw. An LV2 host
    // cannot choose a bus's channels, so the LV2 plug-in offers one chord port, which any source can feed
    // (a stereo one summed into it); the follower hears the chord source in mono anyway.
    if (chordSourceInput == ChordSourceInput::sidechainBus)
    {
        // LV2 gets a mono chord port; every other format gets a stereo bus.
        const auto lv2 = juce::PluginHostType::getPluginLoadedAs() == wrapperType_LV2;
        buses = buses.withInput ("Acordes", lv2 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(), false);
    }
    return buses;
}

LiraProcessor::ChordSourceInput LiraProcessor::chordSourceInputOfThisProgram() noexcept
{
    // The plug-in client names the format before it constructs the processor.
    const auto format = juce::PluginHostType::getPluginLoadedAs();
    return format == wrapperType_Standalone ? ChordSourceInput::secondInputChannel : ChordSourceInput::sidechainBus;
}

// The 128-sample work buffers let `processBlock` run before any `prepareToPlay`. Longer blocks are
// then just cut into more chunks.
LiraProcessor::LiraProcessor (ChordSourceInput chordSourceInputToUse)
    : AudioProcessor (busesFor (chordSourceInputToUse)),
      parameters (*this, nullptr, parameterTreeType, createParameterLayout()),
      chordSourceInput (chordSourceInputToUse),
      parameterReader (parameters),
      monoBuffer (128, 0.0f),
      chordBuffer (128, 0.0f)
{
    presetManager = std::make_unique<PresetManager> (parameters, makeFactoryPresets());
    // The key and following the chord source belong to the song and the setup, not to the sound a preset holds.
    presetManager->presetExcludedIds = { ids::bypass, ids::root, ids::scale, ids::outmode, ids::chFollow };
    presetManager->setCurrentPresetName (utf8 ("Lira básico"));

    // Hosts may read the latency before the first prepare.
    setLatencySamples (latencySamples);
    newestProcessor = this;
}

LiraProcessor::~LiraProcessor()
{
    // Cleared only when this is still the newest, so destroying an older instance keeps a newer
    // one reachable.
    if (newestProcessor == this)
        newestProcessor = nullptr;
}

LiraProcessor* LiraProcessor::newestOnThisThread() noexcept
{
    return newestProcessor;
}

juce::AudioProcessorParameter* LiraProcessor::getBypassParameter() const
{
    return parameters.getParameter (ids::bypass);
}

// Accepted: mono→mono, stereo→stereo and mono→stereo. A stereo input into a mono output, or any
// other channel set, is refused.
bool LiraProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    if (out != mono && out != stereo)
        return false;
    if (in != out && ! (in == mono && out == stereo))
        return false;

    // The chord source, where there is a bus for it: off, mono or stereo, whatever the main buses are.
    if (layouts.inputBuses.size() > 1)
    {
        const auto chords = layouts.getChannelSet (true, 1);
        return chords.isDisabled() || chords == mono || chords == stereo;
    }
    return true;
}

juce::AudioProcessor::BusesLayout LiraProcessor::layoutWith (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out,
                                                             const juce::AudioChannelSet& chordSource) const
{
    BusesLayout layout;
    layout.inputBuses.add (in);
    // Adds a chord entry only when the processor has a chord bus, so the layout matches this
    // processor's bus count.
    if (getBusCount (true) > 1)
        layout.inputBuses.add (chordSource);
    layout.outputBuses.add (out);
    return layout;
}

void LiraProcessor::holdFollowedChord (std::optional<FollowedChord> chord) noexcept
{
    // −1 (`noHeldChord`) marks "nothing held"; the atomic lets any thread set or clear the chord
    // while the audio thread reads it.
    heldChord.store (chord ? chord->pack() : noHeldChord);
}

void LiraProcessor::setParameterValue (const juce::String& id, float value)
{
    lira::setParameterValue (parameters, id, value);
}

void LiraProcessor::startKeyDetection()
{
    keyDetection.start();
    keyDetectionTicker.begin();
}

void LiraProcessor::cancelKeyDetection()
{
    keyDetection.cancel();
}

void LiraProcessor::applyDetectedKey (int key)
{
    // Example: key 21 sets root 9 and scale 1 (minor); key 4 sets root 4 and scale 0.
    setParameterValue (ids::root, (float) (key % 12));
    setParameterValue (ids::scale, key > 11 ? 1.0f : 0.0f);
    // A detected key means following a scale: chord mode gives way, MIDI mode stays.
    if (harmonyModeAt ((int) parameters.getRawParameterValue (ids::mode)->load()) == HarmonyMode::chord)
        setParameterValue (ids::mode, choiceValueOf (HarmonyMode::scale));
}

void LiraProcessor::KeyDetectionTicker::begin()
{
    // Restarting the clock keeps the first tick from counting the time since an earlier detection.
    lastTick = juce::Time::getMillisecondCounterHiRes();
    startTimerHz (20);
}

void LiraProcessor::KeyDetectionTicker::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    // Passes real elapsed seconds, about 0.05 at 20 Hz, so late timer callbacks do not slow the
    // detection's clock.
    detection.tick ((now - lastTick) * 0.001);
    lastTick = now;
    // The outcome stays readable for a while after the end; then nothing changes until the next start.
    if (! detection.isListening() && detection.getSecondsSinceEnd() > 5.0)
        stopTimer();
}

void LiraProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = usableSampleRate (newSampleRate);
    maxPeriod = maxPeriodAt (sampleRate);
    // 5 ms: 240 samples at 48 kHz, which is also the member's initial value.
    defaultPeriod = (float) (sampleRate * 0.005);

    latencySamples = latencySamplesAt (sampleRate);
    if (latencySamples != getLatencySamples())
        setLatencySamples (latencySamples);
    // Latency is published in milliseconds: at 48 kHz, samples × 1000 / 48000.
    publish (feed.latencyMs, (float) (latencySamples * 1000.0 / sampleRate));

    keyDetector.prepare (sampleRate);
    // Twice the announced block with a floor of 64: 512 gives 1024. A larger block than announced
    // is still handled, by chunking.
    monoBuffer.assign ((size_t) std::max (64, samplesPerBlock) * 2, 0.0f);
    chordBuffer.assign (monoBuffer.size(), 0.0f);
    chordFollower.prepare (sampleRate);

    startStreamAfresh();
}

void LiraProcessor::reset()
{
    startStreamAfresh();
}

void LiraProcessor::startStreamAfresh()
{
    // The key detector is not touched here, so a detection the user started survives a host reset.
    tracker.prepare (sampleRate, defaultPeriod);
    fundamentalSplit.reset();
    sourcePower = 0.0f;
    sourcePowerCoefficient = LevelMatch::powerCoefficient (sampleRate);
    rings.clear();
    writePos = 0;

    // Parameters are read before `mix.prepare` so the voices start from the current settings
    // rather than stale ones.
    blockParams = parameterReader.read();
    mix.prepare (sampleRate, blockParams);
    harmonyState = {};
    chordFollower.reset();
    following = blockParams.followChords;

    // Traces are ticked every 10 ms, never fewer than 64 samples: 480 at 48 kHz.
    traceTickSamples = std::max (64, (int) (sampleRate * 0.01));
    traceTickCounter = 0;
}

void LiraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    // An empty block touches no state and publishes nothing.
    if (numChannels < 1 || numSamples == 0)
        return;

    blockParams = parameterReader.read();
    // Following starts afresh each time it is switched on, not from a chord heard long ago.
    if (blockParams.followChords && ! following)
        chordFollower.reset();
    following = blockParams.followChords;

    // The chord source is taken first: on its bus or on the second input it may share channels with the output.
    const auto chordSource = chordSourceChannels (numChannels);
    // When following is off, the chord source is not read at all and its level meter simply
    // decays.
    const float chordPeak = following ? followChordSource (buffer, chordSource) : 0.0f;
    const int32_t held = heldChord.load();
    // A held chord overrides whatever the follower has heard.
    const auto followed = held != noHeldChord ? FollowedChord::unpack (held) : chordFollower.current();
    blockParams = blockParams.withFollowedChord (followed);

    // The voice path works on the main buses' channels only.
    const bool secondInputIsChords = chordSourceInput == ChordSourceInput::secondInputChannel && chordSource.count > 0;
    const int mainInputs = getMainBusNumInputChannels();
    // With a live chord bus, the voice path stops short of the chord channels. Example: stereo
    // main plus stereo chord in a 4-channel buffer gives `mainChannels` 2, so channels 2–3 are
    // never written.
    const int mainChannels = chordSourceInput == ChordSourceInput::sidechainBus && chordSource.count > 0
                                 ? std::min (numChannels, std::max (mainInputs, getMainBusNumOutputChannels()))
                                 : numChannels;
    // Wraps the existing channel pointers without copying or allocating.
    juce::AudioBuffer<float> main (buffer.getArrayOfWritePointers(), mainChannels, numSamples);

    // A mono voice, or the standalone's input 1 beside an instrument, sounds on both sides.
    if ((mainInputs == 1 || secondInputIsChords) && mainChannels >= 2)
        main.copyFrom (1, 0, main, 0, 0, numSamples);

    heldNotes.scan (midi);
    // Scanned once per block, before the chunks, so every chunk's harmony sees the same held
    // notes.
    publish (feed.heldNoteCount, heldNotes.count());

    // A block longer than announced is worked through in pieces so nothing allocates here.
    float inPeak = 0.0f, outPeakL = 0.0f, outPeakR = 0.0f;
    const int chunkSize = (int) monoBuffer.size();
    for (int start = 0; start < numSamples; start += chunkSize)
        processChunk (main, start, std::min (chunkSize, numSamples - start), inPeak, outPeakL, outPeakR);

    publishMeters (inPeak, outPeakL, outPeakR);
    // The standalone's second input is there whether or not following uses it.
    publish (feed.chordSourcePresent, chordSourceInput == ChordSourceInput::secondInputChannel ? mainInputs >= 2 && numChannels >= 2
                                                                                              : chordSource.count > 0);
    // The level is peak-held with a release of 0.85 per block, the same as the other meters.
    publish (feed.chordSourceLevel, std::max (feed.chordSourceLevel.load() * 0.85f, chordPeak));
    publish (feed.followedChord, followed.pack());
}

LiraProcessor::ChannelSpan LiraProcessor::chordSourceChannels (int numChannels) const noexcept
{
    const int mainInputs = getMainBusNumInputChannels();
    // Channel 1 counts as the chord source only while following and with two main inputs.
    if (chordSourceInput == ChordSourceInput::secondInputChannel)
        return following && mainInputs >= 2 && numChannels >= 2 ? ChannelSpan { 1, 1 } : ChannelSpan {};

    const int count = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
    // The chord bus's channels follow the main inputs. They are ignored unless the buffer really
    // has room for them all.
    return count > 0 && mainInputs + count <= numChannels ? ChannelSpan { mainInputs, count } : ChannelSpan {};
}

float LiraProcessor::followChordSource (const juce::AudioBuffer<float>& buffer, ChannelSpan span) noexcept
{
    float peak = 0.0f;
    float* mono = chordBuffer.data();
    const int chunkSize = (int) chordBuffer.size();
    // Averages the channels, so a stereo source at full scale on both sides still peaks at 1.
    const float weight = 1.0f / (float) std::max (1, span.count);

    // An empty span pushes nothing to the follower and returns a peak of 0.
    for (int start = 0; span.count > 0 && start < buffer.getNumSamples(); start += chunkSize)
    {
        const int n = std::min (chunkSize, buffer.getNumSamples() - start);
        std::fill (mono, mono + n, 0.0f);
        for (int ch = span.first; ch < span.first + span.count; ++ch)
        {
            const float* in = buffer.getReadPointer (ch, start);
            for (int i = 0; i < n; ++i)
                mono[i] += finiteOrZero (in[i]) * weight;
        }
        for (int i = 0; i < n; ++i)
            peak = std::max (peak, std::abs (mono[i]));
        chordFollower.push (mono, n);
    }
    return peak;
}

void LiraProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                  float& inPeak, float& outPeakL, float& outPeakR) noexcept
{
    float* left = buffer.getWritePointer (0, start);
    float* right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1, start) : nullptr;
    float* mono = monoBuffer.data();

    for (int i = 0; i < numSamples; ++i)
        mono[i] = right != nullptr ? (finiteOrZero (left[i]) + finiteOrZero (right[i])) * 0.5f : finiteOrZero (left[i]);

    if (feed.keyDetectActive.load())
    {
        // The exchange consumes the request, so each request restarts the detector only once.
        if (feed.keyDetectResetRequest.exchange (false))
            keyDetector.restart (feed.keyDetectGeneration.load());
        keyDetector.push (mono, numSamples);
    }

    mix.setBlockTargets (blockParams, harmonyState.voiceHasNote);

    const bool midiMode = blockParams.mode == HarmonyMode::midi;
    // In MIDI mode, harmony is updated at the chunk's start with this block's held notes, as well
    // as on each pitch event inside the runs.
    if (midiMode)
        updateHarmony();

    mix.drawHumaniser (numSamples);

    for (int done = 0; done < numSamples; done += VoiceMix::maxRun)
    {
        const int count = std::min (VoiceMix::maxRun, numSamples - done);
        processRun (left + done, right != nullptr ? right + done : nullptr, mono + done, count, midiMode, inPeak, outPeakL, outPeakR);
    }
}

void LiraProcessor::processRun (float* left, float* right, const float* mono, int numSamples, bool midiMode,
                                float& inPeak, float& outPeakL, float& outPeakR) noexcept
{
    auto& r = *run;
    // `first` is the ring position that sample 0 of this run will take.
    const int64_t first = writePos + 1;
    r.traceTickCount = 0;
    // Peaks kept in locals: through the references every sample would go back to memory.
    float peakIn = inPeak, peakL = outPeakL, peakR = outPeakR;

    // Analysis, sample by sample: rings, pitch, harmony, marks, the fundamental split.
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = mono[i];
        r.dryL[(size_t) i] = finiteOrZero (left[i]);
        r.dryR[(size_t) i] = right != nullptr ? finiteOrZero (right[i]) : r.dryL[(size_t) i];
        peakIn = std::max (peakIn, std::abs (x));

        ++writePos;
        const int index = SignalRings::index (writePos);
        rings.input[(size_t) index] = x;
        rings.smooth[(size_t) index] = tracker.smooth (x);
        rings.dryL[(size_t) index] = r.dryL[(size_t) i];
        rings.dryR[(size_t) index] = r.dryR[(size_t) i];

        if (tracker.processSample (x))
        {
            publish (feed.detectedHz, tracker.getDetectedHz());
            // In MIDI mode an unvoiced frame only clears the shown input note; the voices keep
            // their last harmony state.
            if (midiMode && tracker.getPitchNote() < 0.0f)
                publish (feed.inputNote, -1.0f);
            else
                updateHarmony();
        }

        tracker.placeMark (writePos, rings.smooth.data(), SignalRings::mask);
        fundamentalSplit.process (writePos, rings.input.data(), rings.residual.data(), SignalRings::mask, tracker.getMarks());

        // The singer's power is measured from the input a latency back, the same stretch the
        // voices render. `LevelMatch` then compares like with like.
        const float source = rings.input[(size_t) SignalRings::index (writePos - latencySamples)];
        sourcePower += (source * source - sourcePower) * sourcePowerCoefficient;
        r.sourcePower[(size_t) i] = sourcePower;
        for (size_t k = 0; k < r.voiceShift.size(); ++k)
            r.voiceShift[k][(size_t) i] = harmonyState.voiceShift[k];

        if (++traceTickCounter >= traceTickSamples)
        {
            traceTickCounter = 0;
            // Trace ticks are only collected here; they are written after the mix because
            // `writeTraceTick` reads the mix's gain and shift at that run index.
            r.traceTicks[(size_t) r.traceTickCount] = i;
            r.traceNotes[(size_t) r.traceTickCount++] = tracker.getPitchNote();
        }
    }

    // The voices, a run at a time. Everything they read lies at least a latency back, so it is
    // the same as if they had run sample by sample with the analysis.
    std::fill (r.wetL.begin(), r.wetL.begin() + numSamples, 0.0f);
    std::fill (r.wetR.begin(), r.wetR.begin() + numSamples, 0.0f);
    const VoiceSource source { first, latencySamples, maxPeriod, rings.input.data(), rings.residual.data(), SignalRings::mask,
                               tracker.getMarks(), fundamentalSplit, r.sourcePower.data() };
    mix.renderVoices (source, { r.voiceShift[0].data(), r.voiceShift[1].data(), r.voiceShift[2].data(), r.voiceShift[3].data() },
                      numSamples, r.wetL.data(), r.wetR.data());

    // The mix with the latency-aligned dry voice.
    for (int i = 0; i < numSamples; ++i)
    {
        // The dry voice is read back a latency late so it lines up with the wet voices.
        const int delayed = SignalRings::index (first + i - latencySamples);
        r.dryL[(size_t) i] = rings.dryL[(size_t) delayed];
        r.dryR[(size_t) i] = rings.dryR[(size_t) delayed];
    }
    // A mono output still gives `mixOutput` two destinations; the right side then goes to a spare
    // buffer, which also feeds the right meter.
    float* outR = right != nullptr ? right : r.spareRight.data();
    mix.mixOutput (r.wetL.data(), r.wetR.data(), r.dryL.data(), r.dryR.data(), left, outR, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        peakL = std::max (peakL, std::abs (left[i]));
        peakR = std::max (peakR, std::abs (outR[i]));
    }
    for (int tick = 0; tick < r.traceTickCount; ++tick)
        writeTraceTick (r.traceNotes[(size_t) tick], r.traceTicks[(size_t) tick]);
    inPeak = peakIn;
    outPeakL = peakL;
    outPeakR = peakR;
}

void LiraProcessor::updateHarmony() noexcept
{
    harmony::update (tracker.getPitchNote(), heldNotes, blockParams, harmonyState);
    publish (feed.inputNote, harmonyState.inputNote);
    for (size_t k = 0; k < harmonyState.voiceNote.size(); ++k)
        publish (feed.voiceNote[k], harmonyState.voiceNote[k]);
}

void LiraProcessor::writeTraceTick (float note, int runIndex) noexcept
{
    // Trace slots form a ring of `traceLength`. Row 0 is the sung note, and rows 1 onwards are the
    // voices.
    const int count = feed.traceWriteCount.load();
    const auto slot = (size_t) (count % AnalysisFeed::traceLength);

    publish (feed.pitchTrace[0][slot], note);
    for (int k = 0; k < numVoices; ++k)
    {
        // A voice is traced as −1 when the input is unvoiced or its gain is at or below 0.01.
        const bool sounding = note >= 0.0f && mix.gainAt (k, runIndex) > 0.01f;
        publish (feed.pitchTrace[(size_t) k + 1][slot], sounding ? note + mix.shiftAt (k, runIndex) : -1.0f);
    }
    // The count advances only after the slot's values are written.
    publish (feed.traceWriteCount, count + 1);
}

void LiraProcessor::publishMeters (float inPeak, float outPeakL, float outPeakR) noexcept
{
    constexpr float release = 0.85f;
    // Peak hold with a release of 0.85 per block: after one full-scale block and silence, the
    // meter reads 1, 0.85, 0.72 and so on.
    publish (feed.inputLevel, std::max (feed.inputLevel.load() * release, inPeak));
    publish (feed.outputLevelL, std::max (feed.outputLevelL.load() * release, outPeakL));
    publish (feed.outputLevelR, std::max (feed.outputLevelR.load() * release, outPeakR));
    for (int k = 0; k < numVoices; ++k)
        publish (feed.voiceLevel[(size_t) k], mix.level (k));
}

void LiraProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // The saved state carries the parameters, the editor's UI state and the preset manager's data
    // together, and `setStateInformation` restores the same three.
    pluginState::save (parameters, uiState, *presetManager, destination);
}

void LiraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    pluginState::restore (data, sizeInBytes, parameters, uiState, *presetManager);
}
