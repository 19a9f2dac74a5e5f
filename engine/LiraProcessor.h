#pragma once

#include "engine/ChordFollower.h"
#include "engine/FundamentalSplit.h"
#include "engine/KeyDetector.h"
#include "engine/Latency.h"
#include "engine/PitchTracker.h"
#include "engine/SignalRings.h"
#include "engine/VoiceMix.h"
#include "model/AnalysisFeed.h"
#include "model/BlockParameters.h"
#include "model/Harmony.h"
#include "model/HeldNotes.h"
#include "model/KeyDetection.h"
#include "model/PresetManager.h"
#include "model/UiState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

/** The harmonizer: tracks the sung pitch, renders up to four harmony voices and mixes them with the dry voice. */
class LiraProcessor : public juce::AudioProcessor
{
public:
    /** Where the chord source comes in. VST3 and lira-render have a bus of its own ("Acordes", off until
        the host switches it on). The standalone app, whose device inputs all arrive on the main bus, takes
        the main input's second channel while following is on: a singer-guitarist's two-channel interface
        with the voice on input 1 and the instrument on input 2; the voice path then hears input 1 alone.
        The LV2 plug-in has the bus too, mono and switched on (the framework's LV2 wrapper enables every bus),
        on an optional port after all the others (see formats/Lv2PortOrder.h); unconnected, it is silent. */
    enum class ChordSourceInput
    {
        sidechainBus,
        secondInputChannel
    };

    /** The second input for the standalone app, the bus everywhere else. */
    static ChordSourceInput chordSourceInputOfThisProgram() noexcept;

    explicit LiraProcessor (ChordSourceInput chordSourceInput = chordSourceInputOfThisProgram());
    ~LiraProcessor() override;

    const juce::String getName() const override { return "LIRA"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    /** Hosts call this when they stop and restart processing: the sound path forgets everything
        sung before, as after prepareToPlay at the same rate. A key detection the user started
        keeps what it has heard. Allocates nothing. */
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.1; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    /** The window is added outside the core (formats/LiraPlugin). */
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "LIRA"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** A layout of this processor's buses: the main input and output, and the chord source where the
        processor has a bus for it (switched off unless given). */
    BusesLayout layoutWith (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out,
                            const juce::AudioChannelSet& chordSource = juce::AudioChannelSet::disabled()) const;

    ChordSourceInput getChordSourceInput() const noexcept { return chordSourceInput; }

    /** Follows this chord in place of what the chord source plays, until called with nothing: tests and tools
        drive chord following with it without an instrument. Following must still be switched on. Any thread. */
    void holdFollowedChord (std::optional<lira::FollowedChord> chord) noexcept;

    /** The one write path from code into the parameter tree. */
    void setParameterValue (const juce::String& id, float value);

    /** Starts the key detector afresh (message thread): it listens, sets the key it is sure of and
        stops, or gives up, ticked by a timer of the processor's whether or not an editor is open. */
    void startKeyDetection();
    void cancelKeyDetection();
    const lira::KeyDetection& getKeyDetection() const noexcept { return keyDetection; }

    /** Sets "root" and "scale" for a key (0..11 major, 12..23 minor); chord mode gives way to scale mode. */
    void applyDetectedKey (int key);

    int getLatencySamplesForRate() const noexcept { return latencySamples; }

    /** The processor most recently constructed on the calling thread: lets plug-in format glue
        reach the instance a framework wrapper has just created. */
    static LiraProcessor* newestOnThisThread() noexcept;

    juce::AudioProcessorValueTreeState parameters;
    /** The editor's state ("preset", "scale"), saved with the plug-in state. */
    lira::UiState uiState;
    juce::ValueTree compareSlotA, compareSlotB;
    int compareSlot = 0;
    std::unique_ptr<lira::PresetManager> presetManager;

    /** Everything the editor reads, published by the audio thread. */
    lira::AnalysisFeed feed;

    // Engine state, exposed read-only for inspection by tests and tools.
    const lira::PitchTracker& getPitchTracker() const noexcept { return tracker; }
    const lira::VoiceMix& getVoiceMix() const noexcept { return mix; }
    const lira::harmony::HarmonyState& getHarmonyState() const noexcept { return harmonyState; }
    const lira::HeldNotes& getHeldNotes() const noexcept { return heldNotes; }
    const lira::KeyDetector& getKeyDetector() const noexcept { return keyDetector; }

private:
    static BusesProperties busesFor (ChordSourceInput chordSourceInput);
    /** Clears every state that depends on what was played before; prepare and reset share it. */
    void startStreamAfresh();
    /** Channels of the block's buffer that carry the chord source, none when there is none. */
    struct ChannelSpan
    {
        int first = 0, count = 0;
    };
    ChannelSpan chordSourceChannels (int numChannels) const noexcept;
    /** Mixes the chord source to mono and feeds it to the follower; returns its peak. */
    float followChordSource (const juce::AudioBuffer<float>& buffer, ChannelSpan span) noexcept;
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples, float& inPeak, float& outPeakL, float& outPeakR) noexcept;
    /** A run of at most VoiceMix::maxRun samples: analysis sample by sample, then the voices a
        run at a time, then the mix sample by sample. */
    void processRun (float* left, float* right, const float* mono, int numSamples, bool midiMode, float& inPeak,
                     float& outPeakL, float& outPeakR) noexcept;
    void updateHarmony() noexcept;
    void writeTraceTick (float note, int runIndex) noexcept;
    void publishMeters (float inPeak, float outPeakL, float outPeakR) noexcept;

    const ChordSourceInput chordSourceInput;
    lira::ParameterReader parameterReader;
    lira::BlockParameters blockParams;

    double sampleRate = 48000.0;
    int latencySamples = lira::latencySamplesAt (sampleRate);
    float maxPeriod = lira::maxPeriodAt (sampleRate);
    float defaultPeriod = 240.0f;
    int traceTickSamples = 480;
    int traceTickCounter = 0;
    int64_t writePos = 0;

    lira::HeldNotes heldNotes;
    std::vector<float> monoBuffer;

    lira::ChordFollower chordFollower;
    std::vector<float> chordBuffer;
    bool following = false;
    static constexpr int32_t noHeldChord = -1;
    std::atomic<int32_t> heldChord { noHeldChord };
    lira::SignalRings rings;
    lira::PitchTracker tracker;
    lira::FundamentalSplit fundamentalSplit;
    float sourcePower = 0.0f, sourcePowerCoefficient = 0.0f;

    // Per sample of the current run, from the analysis to the voices and the mix.
    struct RunBuffers
    {
        std::array<std::array<float, lira::VoiceMix::maxRun>, lira::numVoices> voiceShift {};
        std::array<float, lira::VoiceMix::maxRun> sourcePower {}, wetL {}, wetR {}, dryL {}, dryR {}, spareRight {};
        std::array<int, lira::VoiceMix::maxRun> traceTicks {};
        std::array<float, lira::VoiceMix::maxRun> traceNotes {};
        int traceTickCount = 0;
    };
    std::unique_ptr<RunBuffers> run = std::make_unique<RunBuffers>();
    lira::harmony::HarmonyState harmonyState;
    lira::VoiceMix mix;
    lira::KeyDetector keyDetector { feed.keyResult };

    /** Ticks the key detection on the message thread while it runs and a little after, so the
        outcome can be shown for a few seconds. */
    class KeyDetectionTicker : public juce::Timer
    {
    public:
        explicit KeyDetectionTicker (lira::KeyDetection& d) : detection (d) {}
        void begin();
        void timerCallback() override;

    private:
        lira::KeyDetection& detection;
        double lastTick = 0.0;
    };

    lira::KeyDetection keyDetection { feed, [this] (int key) { applyDetectedKey (key); } };
    KeyDetectionTicker keyDetectionTicker { keyDetection };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiraProcessor)
};
