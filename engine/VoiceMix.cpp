/*
 * Turns per-sample pitch shifts for four voices into a stereo wet signal and blends it with the
 * dry signal. prepare sizes the delays and snaps every glide to the starting parameters.
 * setBlockTargets then runs once per block to set gains, pans, delays, formant ratios, the air
 * shelf and the glide speed. drawHumaniser refreshes random drift targets on timers counted in
 * samples. renderVoices runs each voice's controls per sample, renders and delays only the stretch
 * that still sounds, then gains, pans and sums it, and adds the detuned doubling pair. mixOutput
 * shelves the wet sum and crossfades it against the dry signal.
 */
#include "engine/VoiceMix.h"

#include "model/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lira
{
namespace
{
    // Gain below which a voice or the doubling pair counts as silent and is no longer rendered.
    constexpr float idleGain = 0.00001f;
    // A voice level at or below this many dB gets a gain target of exactly zero rather than a
    // small linear gain.
    constexpr float silentLevelDb = -47.9f;

    float dryTarget (const BlockParameters& p) noexcept { return p.harmoniesOnly ? 0.0f : 1.0f; }
    float wetTarget (const BlockParameters& p) noexcept { return p.bypass ? 0.0f : 1.0f; }
} // namespace

void VoiceMix::prepare (double newSampleRate, const BlockParameters& params)
{
    sampleRate = newSampleRate;
    // 90 ms of voice delay plus 4 samples of headroom, passed to nextPow2; at 48 kHz that is 4320
    // + 4 = 4324.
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

    // One-pole coefficient with a 0.25 s time constant for the humanise drift, about 1/12000 at 48
    // kHz.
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

        // In mode 1 a voice also needs a note of its own before it sounds.
        const bool active = p.on && ! p.mute && (! anySolo || p.solo) && (params.mode != 1 || voiceHasNote[k]);
        // Level in dB to linear gain, since level * 0.05 is level / 20; for example -6 dB gives
        // about 0.501.
        v.gain.target = (active && p.level > silentLevelDb) ? std::pow (10.0f, p.level * 0.05f) : 0.0f;

        const float position = std::clamp (p.pan * widthFactor, -1.0f, 1.0f);
        // Equal-power pan: position -1..1 maps theta to 0..π/2, so panL² + panR² = 1 and the
        // centre gives about 0.707 on each side.
        const float theta = (position + 1.0f) * 3.14159265f / 4.0f;
        v.panL = std::cos (theta);
        v.panR = std::sin (theta);

        // Milliseconds to samples; 10 ms at 48 kHz gives 480.
        v.delaySamples = p.delayMs * (float) sampleRate * 0.001f;
        v.humDepth = p.humanise;
        // Timbre in semitones to a frequency ratio; 12 gives 2 and -12 gives 0.5.
        v.renderer.formantRatio = std::exp2 (p.timbre / 12.0f);
    }

    doubling.target = params.dbl * 0.75f;
    harmonyLevel.target = params.harm * 1.25f;
    wetEnable.target = wetTarget (params);
    dryGain.target = dryTarget (params);

    // The shelves are recomputed only when air moves by more than 0.002. The lastAir of -1 set in
    // prepare makes the first block set them.
    if (std::abs (params.air - lastAir) > 0.002f)
    {
        // Below 13 kHz the 6.5 kHz corner would pass Nyquist and the shelf's poles leave the unit circle.
        const double corner = std::min (6500.0, sampleRate * 0.45);
        airL.setHighShelf (sampleRate, corner, 0.7071, params.air * 9.0);
        airR.setHighShelf (sampleRate, corner, 0.7071, params.air * 9.0);
        lastAir = params.air;
    }

    // Below 0.5 ms of glide the coefficient is 1, so the shift lands on its target in the same
    // sample.
    glideCoefficient = params.glideMs < 0.5f ? 1.0f : Smoother::coefficientFor (sampleRate, params.glideMs);
}

float VoiceMix::nextRandom() noexcept
{
    // Xorshift steps 13/17/5; a seed of zero would stay zero for good.
    humanSeed ^= humanSeed << 13;
    humanSeed ^= humanSeed >> 17;
    humanSeed ^= humanSeed << 5;
    // The low 24 bits scaled by 2^24 - 1, so the result spans 0 to 1 inclusive.
    return (float) (humanSeed & 0xFFFFFFu) / 16777215.0f;
}

void VoiceMix::drawHumaniser (int numSamples) noexcept
{
    for (auto& v : voices)
    {
        // The timer counts down by whole blocks, so a new target lands at the first block boundary
        // after it expires.
        v.humTimer -= numSamples;
        if (v.humTimer > 0)
            continue;

        const float r1 = nextRandom(), r2 = nextRandom(), r3 = nextRandom();
        // The next draw comes 0.35 to 0.85 s later. Pitch drift is up to ±0.14 × depth, and time
        // drift is 0 to 14 × depth ms, converted to samples.
        v.humTimer = (int) ((0.35f + 0.5f * r1) * (float) sampleRate);
        v.humPitchTarget = v.humDepth * 0.14f * (2.0f * r2 - 1.0f);
        v.humTimeTarget = v.humDepth * 14.0f * r3 * (float) sampleRate * 0.001f;
    }
}

int VoiceMix::runControls (Voice& v, const float* voiceShift, int numSamples) noexcept
{
    // The controls move every sample whether or not the voice sounds; once its gain has faded
    // to nothing with no target it stays idle for the rest of the run.
    int sounding = numSamples;
    float shift = v.renderer.shift;

    // Settled controls that one more step would leave where they are stay there all run.
    const float harmony = voiceShift[0];
    // Exact float equality asks whether one more step would change nothing, either because the
    // target is reached or because the gap is too small to move the value.
    bool settled = v.gain.current + (v.gain.target - v.gain.current) * v.gain.coefficient == v.gain.current
                   && v.humPitch + (v.humPitchTarget - v.humPitch) * humCoefficient == v.humPitch
                   && v.humTime + (v.humTimeTarget - v.humTime) * humCoefficient == v.humTime
                   && shift + (harmony + v.humPitch - shift) * glideCoefficient == shift;
    for (int i = 1; i < numSamples && settled; ++i)
        settled = voiceShift[i] == harmony;
    if (settled)
    {
        std::fill (v.gains.begin(), v.gains.begin() + numSamples, v.gain.current);
        std::fill (v.shifts.begin(), v.shifts.begin() + numSamples, shift);
        std::fill (v.humPitches.begin(), v.humPitches.begin() + numSamples, v.humPitch);
        std::fill (v.humTimes.begin(), v.humTimes.begin() + numSamples, v.humTime);
        // Returning 0 lets the renderer, the delay and the mix skip the whole run.
        return v.gain.current < idleGain && v.gain.target == 0.0f ? 0 : numSamples;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        v.gain.next();
        v.humPitch += (v.humPitchTarget - v.humPitch) * humCoefficient;
        v.humTime += (v.humTimeTarget - v.humTime) * humCoefficient;
        shift += (voiceShift[i] + v.humPitch - shift) * glideCoefficient;

        v.gains[(size_t) i] = v.gain.current;
        v.shifts[(size_t) i] = shift;
        v.humPitches[(size_t) i] = v.humPitch;
        v.humTimes[(size_t) i] = v.humTime;
        // Records the first sample at which the gain has faded below idleGain with a zero target;
        // samples from there on are not rendered.
        if (sounding == numSamples && v.gain.current < idleGain && v.gain.target == 0.0f)
            sounding = i;
    }
    v.renderer.shift = shift;
    return sounding;
}

void VoiceMix::renderVoices (const VoiceSource& source, const std::array<const float*, numVoices>& voiceShift, int numSamples,
                             float* wetL, float* wetR) noexcept
{
    for (size_t k = 0; k < voices.size(); ++k)
    {
        auto& v = voices[k];
        const int sounding = runControls (v, voiceShift[k], numSamples);

        // Only the first `sounding` samples of output are written, and every later loop over y
        // stops at the same count.
        v.renderer.render (source, v.shifts.data(), v.output.data(), sounding);
        delayVoice (v, sounding);

        float* y = v.output.data();
        const float* gain = v.gains.data();
        const float panL = v.panL, panR = v.panR;
        float level = v.level;
        for (int i = 0; i < sounding; ++i)
        {
            y[i] *= gain[i];
            // Peak follower: it decays by 0.9995 per sample while sounding and by 0.999 once idle.
            level = std::max (level * 0.9995f, std::abs (y[i]));
        }
        for (int i = sounding; i < numSamples; ++i)
            level *= 0.999f;
        v.level = level;
        for (int i = 0; i < sounding; ++i)
        {
            wetL[i] += y[i] * panL;
            wetR[i] += y[i] * panR;
        }
    }

    renderDoubling (source, numSamples, wetL, wetR);
}

void VoiceMix::delayVoice (Voice& v, int numSamples) noexcept
{
    // Without humanising (or once it has settled) the whole run takes one delay.
    const float humTime = v.humTimes[0];
    bool steady = true;
    for (int i = 1; i < numSamples && steady; ++i)
        steady = v.humTimes[(size_t) i] == humTime;

    // A single delay for the whole run, taken when every humTimes entry equals the first.
    if (steady)
    {
        v.delay.writeAndRead (v.output.data(), v.output.data(), numSamples, v.delaySamples + 1.0f + humTime);
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        v.delay.write (v.output[(size_t) i]);
        v.output[(size_t) i] = v.delay.read (v.delaySamples + 1.0f + v.humTimes[(size_t) i]);
    }
}

void VoiceMix::renderDoubling (const VoiceSource& source, int numSamples, float* wetL, float* wetR) noexcept
{
    // Faded out and settled there, the pair has nothing to add this run.
    if (doubling.current <= idleGain && doubling.current + (doubling.target - doubling.current) * doubling.coefficient == doubling.current)
        return;

    // The pair drifts a few cents sharp and flat with the first two voices' humanise.
    const auto& first = voices[0].humPitches;
    const auto& second = voices[1].humPitches;
    for (int i = 0; i < numSamples; ++i)
    {
        doublingGains[(size_t) i] = doubling.next();
        // Voice A sits 0.07 above the lead and voice B 0.08 below it, each nudged by 0.03 of a
        // voice's humanise pitch.
        doubleShiftsA[(size_t) i] = 0.07f + 0.03f * first[(size_t) i];
        doubleShiftsB[(size_t) i] = -0.08f - 0.03f * second[(size_t) i];
    }

    // Rendered only over the stretches where the doubling is audible.
    const auto audible = [this] (int i) { return doublingGains[(size_t) i] > idleGain; };
    for (int from = 0; from < numSamples;)
    {
        if (! audible (from))
        {
            ++from;
            continue;
        }
        int to = from;
        while (to < numSamples && audible (to))
            ++to;

        // The copied source is advanced by `from` in both start and sourcePower, so each stretch
        // reads the input aligned with its own samples.
        VoiceSource stretch = source;
        stretch.start = source.start + from;
        stretch.sourcePower = source.sourcePower + from;
        doubleVoiceA.render (stretch, doubleShiftsA.data() + from, doubleOutA.data() + from, to - from);
        doubleVoiceB.render (stretch, doubleShiftsB.data() + from, doubleOutB.data() + from, to - from);
        for (int i = from; i < to; ++i)
        {
            const float gain = doublingGains[(size_t) i];
            doubleDelayA.write (doubleOutA[(size_t) i]);
            // Fixed delays of 14 ms and 23 ms. Each side takes 0.95 of its own delayed voice and
            // 0.2 of the other one.
            const float a = doubleDelayA.read ((float) (sampleRate * 0.014)) * gain;
            doubleDelayB.write (doubleOutB[(size_t) i]);
            const float b = doubleDelayB.read ((float) (sampleRate * 0.023)) * gain;
            wetL[i] += 0.95f * a + 0.2f * b;
            wetR[i] += 0.95f * b + 0.2f * a;
        }
        from = to;
    }
}

void VoiceMix::renderVoices (const VoiceSource& source, const std::array<float, numVoices>& voiceShift, float& wetL,
                             float& wetR) noexcept
{
    // Wraps one sample per voice as a one-sample block.
    const std::array<const float*, numVoices> shifts { &voiceShift[0], &voiceShift[1], &voiceShift[2], &voiceShift[3] };
    renderVoices (source, shifts, 1, &wetL, &wetR);
}

void VoiceMix::mixOutput (const float* wetL, const float* wetR, const float* dryL, const float* dryR, float* outL, float* outR,
                          int numSamples) noexcept
{
    // Filters and glides in locals, stepped exactly as Biquad::process and Smoother::next would;
    // the two sides' filters run side by side in one loop so their chains overlap.
    Biquad left = airL, right = airR;
    // The locals are copied back after the loop, so the next call resumes exactly where this one
    // stopped.
    Smoother harmony = harmonyLevel, dry = dryGain, wet = wetEnable;
    for (int i = 0; i < numSamples; ++i)
    {
        const float shapedL = (float) left.process (wetL[i]);
        const float shapedR = (float) right.process (wetR[i]);
        const float h = harmony.next(), d = dry.next(), w = wet.next();
        // Gives dry + w × (h × shaped + d × dry − dry): w = 0 (bypass) leaves dry alone, w = 1
        // gives h × shaped + d × dry, and d = 0 (harmonies only) leaves just the shaped wet.
        outL[i] = dryL[i] + w * (h * shapedL + d * dryL[i] - dryL[i]);
        outR[i] = dryR[i] + w * (h * shapedR + d * dryR[i] - dryR[i]);
    }
    airL = left;
    airR = right;
    harmonyLevel = harmony;
    dryGain = dry;
    wetEnable = wet;
}

void VoiceMix::mixOutput (float wetL, float wetR, float dryL, float dryR, float& outL, float& outR) noexcept
{
    // Forwards one sample through the block version, so its filters and glides stay in step.
    mixOutput (&wetL, &wetR, &dryL, &dryR, &outL, &outR, 1);
}
} // namespace lira
