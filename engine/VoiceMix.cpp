#include "engine/VoiceMix.h"

#include "engine/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    constexpr float idleGain = 0.00001f;
    constexpr float silentLevelDb = -47.9f;

    float dryTarget (const BlockParameters& p) noexcept { return p.harmoniesOnly ? 0.0f : 1.0f; }
    float wetTarget (const BlockParameters& p) noexcept { return p.bypass ? 0.0f : 1.0f; }
} // namespace

void VoiceMix::prepare (double newSampleRate, const BlockParameters& params)
{
    sampleRate = newSampleRate;
    const int voiceDelaySize = nextPow2 ((int) (sampleRate * 0.09) + 4);
    const int doubleDelaySize = nextPow2 ((int) (sampleRate * 0.05) + 4);

    for (auto& v : voices)
    {
        v.renderer.prepare (sampleRate);
        v.delay.prepare (voiceDelaySize);
        v.gain.setTime (sampleRate, 30.0);
        v.gain.reset (0.0f);
        v.humTimer = 0;
        v.humPitch = v.humPitchTarget = v.humTime = v.humTimeTarget = 0.0f;
        v.level = 0.0f;
    }

    doubleVoiceA.prepare (sampleRate);
    doubleVoiceB.prepare (sampleRate);
    doubleDelayA.prepare (doubleDelaySize);
    doubleDelayB.prepare (doubleDelaySize);

    humCoefficient = (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.25)));
    doubling.setTime (sampleRate, 40.0);
    doubling.reset (0.0f);
    harmonyLevel.setTime (sampleRate, 30.0);
    harmonyLevel.reset (params.harm * 1.25f);
    wetEnable.setTime (sampleRate, 15.0);
    wetEnable.reset (wetTarget (params));
    dryGain.setTime (sampleRate, 20.0);
    dryGain.reset (dryTarget (params));

    airL.clear();
    airR.clear();
    lastAir = -1.0f;
}

void VoiceMix::setBlockTargets (const BlockParameters& params, const std::array<bool, numVoices>& voiceHasNote) noexcept
{
    const bool anySolo = params.anySolo();
    const float widthFactor = params.width * 1.5f;

    for (size_t k = 0; k < voices.size(); ++k)
    {
        const auto& p = params.voices[k];
        auto& v = voices[k];

        const bool active = p.on && ! p.mute && (! anySolo || p.solo) && (params.mode != 1 || voiceHasNote[k]);
        v.gain.target = (active && p.level > silentLevelDb) ? std::pow (10.0f, p.level * 0.05f) : 0.0f;

        const float position = std::clamp (p.pan * widthFactor, -1.0f, 1.0f);
        const float theta = (position + 1.0f) * 3.14159265f / 4.0f;
        v.panL = std::cos (theta);
        v.panR = std::sin (theta);

        v.delaySamples = p.delayMs * (float) sampleRate * 0.001f;
        v.humDepth = p.humanise;
        v.renderer.formantRatio = std::exp2 (p.timbre / 12.0f);
    }

    doubling.target = params.dbl * 0.75f;
    harmonyLevel.target = params.harm * 1.25f;
    wetEnable.target = wetTarget (params);
    dryGain.target = dryTarget (params);

    if (std::abs (params.air - lastAir) > 0.002f)
    {
        // Below 13 kHz the 6.5 kHz corner would pass Nyquist and the shelf's poles leave the unit circle.
        const double corner = std::min (6500.0, sampleRate * 0.45);
        airL.setHighShelf (sampleRate, corner, 0.7071, params.air * 9.0);
        airR.setHighShelf (sampleRate, corner, 0.7071, params.air * 9.0);
        lastAir = params.air;
    }

    glideCoefficient = params.glideMs < 0.5f ? 1.0f : Smoother::coefficientFor (sampleRate, params.glideMs);
}

float VoiceMix::nextRandom() noexcept
{
    humanSeed ^= humanSeed << 13;
    humanSeed ^= humanSeed >> 17;
    humanSeed ^= humanSeed << 5;
    return (float) (humanSeed & 0xFFFFFFu) / 16777215.0f;
}

void VoiceMix::drawHumaniser (int numSamples) noexcept
{
    for (auto& v : voices)
    {
        v.humTimer -= numSamples;
        if (v.humTimer > 0)
            continue;

        const float r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
        v.humTimer = (int) ((0.35f + 0.5f * r1) * (float) sampleRate);
        v.humPitchTarget = v.humDepth * 0.14f * (2.0f * r2 - 1.0f);
        v.humTimeTarget = v.humDepth * 14.0f * r3 * (float) sampleRate * 0.001f;
    }
}

void VoiceMix::renderVoices (const VoiceSource& source, const std::array<float, numVoices>& voiceShift,
                             float& wetL, float& wetR) noexcept
{
    for (size_t k = 0; k < voices.size(); ++k)
    {
        auto& v = voices[k];
        v.gain.next();
        v.humPitch += (v.humPitchTarget - v.humPitch) * humCoefficient;
        v.humTime += (v.humTimeTarget - v.humTime) * humCoefficient;
        v.renderer.shift += (voiceShift[k] + v.humPitch - v.renderer.shift) * glideCoefficient;

        if (v.gain.current < idleGain && v.gain.target == 0.0f)
        {
            v.level *= 0.999f;
            continue;
        }

        v.delay.write (v.renderer.render (source));
        const float y = v.delay.read (v.delaySamples + 1.0f + v.humTime) * v.gain.current;
        v.level = std::max (v.level * 0.9995f, std::abs (y));
        wetL += y * v.panL;
        wetR += y * v.panR;
    }

    if (doubling.next() <= idleGain)
        return;

    doubleVoiceA.shift = 0.07f + 0.03f * voices[0].humPitch;
    doubleVoiceB.shift = -0.08f - 0.03f * voices[1].humPitch;
    doubleDelayA.write (doubleVoiceA.render (source));
    const float a = doubleDelayA.read ((float) (sampleRate * 0.014)) * doubling.current;
    doubleDelayB.write (doubleVoiceB.render (source));
    const float b = doubleDelayB.read ((float) (sampleRate * 0.023)) * doubling.current;
    wetL += 0.95f * a + 0.2f * b;
    wetR += 0.95f * b + 0.2f * a;
}

void VoiceMix::mixOutput (float wetL, float wetR, float dryL, float dryR, float& outL, float& outR) noexcept
{
    const float harmony = harmonyLevel.next();
    const float shapedL = (float) airL.process (wetL);
    const float shapedR = (float) airR.process (wetR);
    const float dry = dryGain.next();
    const float wet = wetEnable.next();
    outL = dryL + wet * (harmony * shapedL + dry * dryL - dryL);
    outR = dryR + wet * (harmony * shapedR + dry * dryR - dryR);
}
} // namespace lira
