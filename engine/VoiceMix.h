#pragma once

#include "engine/Biquad.h"
#include "engine/DelayLine.h"
#include "engine/GrainVoice.h"
#include "engine/Smoother.h"
#include "engine/VoiceSource.h"
#include "model/BlockParameters.h"

#include <array>
#include <cstdint>

namespace lira
{
/** Renders the four harmony voices and the doubling pair, colours and places them,
    and mixes the harmony bus with the latency-aligned dry voice. */
class VoiceMix
{
public:
    static constexpr int numVoices = 4;

    void prepare (double sampleRate, const BlockParameters& params);

    /** Once per block: gains, pans, delays, humanise depths, bus targets, air design, glide. */
    void setBlockTargets (const BlockParameters& params, const std::array<bool, numVoices>& voiceHasNote) noexcept;

    /** Once per block after the targets: runs the humaniser timers and draws new targets. */
    void drawHumaniser (int numSamples) noexcept;

    /** The longest run renderVoices takes at once. */
    static constexpr int maxRun = 256;

    /** Harmony voices and the doubling pair for numSamples (at most maxRun) from source.start on,
        added into the wet sums; voiceShift[k][i] is voice k's harmony shift at sample i. */
    void renderVoices (const VoiceSource& source, const std::array<const float*, numVoices>& voiceShift, int numSamples,
                       float* wetL, float* wetR) noexcept;

    /** One sample of the same. */
    void renderVoices (const VoiceSource& source, const std::array<float, numVoices>& voiceShift, float& wetL,
                       float& wetR) noexcept;

    /** Harmony bus, air, output mode and bypass for a run. */
    void mixOutput (const float* wetL, const float* wetR, const float* dryL, const float* dryR, float* outL, float* outR,
                    int numSamples) noexcept;

    /** One output sample per side of the same. */
    void mixOutput (float wetL, float wetR, float dryL, float dryR, float& outL, float& outR) noexcept;

    float currentGain (int voice) const noexcept { return voices[(size_t) voice].gain.current; }
    float currentShift (int voice) const noexcept { return voices[(size_t) voice].renderer.shift; }
    /** A voice's gain and glided shift at sample i of the last renderVoices run. */
    float gainAt (int voice, int i) const noexcept { return voices[(size_t) voice].gains[(size_t) i]; }
    float shiftAt (int voice, int i) const noexcept { return voices[(size_t) voice].shifts[(size_t) i]; }
    float level (int voice) const noexcept { return voices[(size_t) voice].level; }
    float humanisePitch (int voice) const noexcept { return voices[(size_t) voice].humPitch; }
    float humaniseTime (int voice) const noexcept { return voices[(size_t) voice].humTime; }
    float doublingShiftA() const noexcept { return doubleVoiceA.shift; }
    float doublingShiftB() const noexcept { return doubleVoiceB.shift; }

private:
    struct Voice
    {
        GrainVoice renderer;
        Smoother gain;
        float panL = 0.0f, panR = 0.0f;
        float delaySamples = 0.0f;
        float humDepth = 0.0f;
        int humTimer = 0;
        float humPitch = 0.0f, humPitchTarget = 0.0f;
        float humTime = 0.0f, humTimeTarget = 0.0f;
        DelayLine delay;
        float level = 0.0f;

        // Per sample of the current run.
        std::array<float, maxRun> gains {}, shifts {}, humPitches {}, humTimes {}, output {};
    };

    /** The run of controls for one voice; returns how many samples it sounds before falling idle. */
    int runControls (Voice& v, const float* voiceShift, int numSamples) noexcept;
    /** Passes a voice's run through its delay line, in place. */
    void delayVoice (Voice& v, int numSamples) noexcept;
    void renderDoubling (const VoiceSource& source, int numSamples, float* wetL, float* wetR) noexcept;

    float nextRandom() noexcept;

    double sampleRate = 48000.0;
    std::array<Voice, numVoices> voices;
    uint32_t humanSeed = 0x9e3779b9u; // deliberately survives prepare
    float humCoefficient = 0.0f;
    float glideCoefficient = 1.0f;

    Smoother doubling, harmonyLevel, wetEnable, dryGain;
    GrainVoice doubleVoiceA, doubleVoiceB;
    DelayLine doubleDelayA, doubleDelayB;
    std::array<float, maxRun> doublingGains {}, doubleShiftsA {}, doubleShiftsB {}, doubleOutA {}, doubleOutB {};
    Biquad airL, airR;
    float lastAir = -1.0f;
};
} // namespace lira
