#pragma once

#include "engine/Biquad.h"
#include "engine/BlockParameters.h"
#include "engine/DelayLine.h"
#include "engine/GrainVoice.h"
#include "engine/Smoother.h"
#include "engine/VoiceSource.h"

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

    /** One sample of the harmony voices and the doubling pair into the wet sums. */
    void renderVoices (const VoiceSource& source, const std::array<float, numVoices>& voiceShift,
                       float& wetL, float& wetR) noexcept;

    /** Harmony bus, air, output mode and bypass: one output sample per side. */
    void mixOutput (float wetL, float wetR, float dryL, float dryR, float& outL, float& outR) noexcept;

    float currentGain (int voice) const noexcept { return voices[(size_t) voice].gain.current; }
    float currentShift (int voice) const noexcept { return voices[(size_t) voice].renderer.shift; }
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
    };

    float nextRandom() noexcept;

    double sampleRate = 48000.0;
    std::array<Voice, numVoices> voices;
    uint32_t humanSeed = 0x9e3779b9u; // deliberately survives prepare
    float humCoefficient = 0.0f;
    float glideCoefficient = 1.0f;

    Smoother doubling, harmonyLevel, wetEnable, dryGain;
    GrainVoice doubleVoiceA, doubleVoiceB;
    DelayLine doubleDelayA, doubleDelayB;
    Biquad airL, airR;
    float lastAir = -1.0f;
};
} // namespace lira
