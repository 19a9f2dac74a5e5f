/*
 * Synthesises sung takes: planTake turns a note list into per-sample base pitch, envelope, vibrato
 * amount and vowel shape, and sing renders that plan as a harmonic source passed through four
 * cascaded formant resonators, with vibrato, drift and level shimmer from seeded smooth noise, so
 * the same seed gives the same take. Level is re-derived every control interval, so a steady note
 * reaches the style's RMS whatever its pitch or vowel. pureTone builds a take of the same form
 * from a faded sine, and steadyVoice a style with vibrato and random variation turned off.
 */
#include "support/SungVowels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace lira::test
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = 2.0 * pi;

    /** What makes a vowel: its formants and how the voice source sounds on it. A soft, rounded
        "u" has a steep source tilt and a strong first harmonic; an open "a" a rich source. */
    struct VowelShape
    {
        std::array<double, 4> formantHz;
        std::array<double, 4> bandwidthHz;
        // At 6 dB per octave the fourth harmonic is 12 dB below the first.
        double tiltDbPerOctave; // source harmonics fall this much per octave above the first
        double firstHarmonicBoostDb;
    };

    VowelShape shapeOf (Vowel vowel)
    {
        switch (vowel)
        {
            case Vowel::u: return { { 300.0, 870.0, 2240.0, 3300.0 }, { 70.0, 90.0, 120.0, 200.0 }, 15.0, 8.0 };
            case Vowel::o: return { { 500.0, 880.0, 2500.0, 3300.0 }, { 80.0, 90.0, 120.0, 200.0 }, 9.0, 3.0 };
            case Vowel::a: return { { 750.0, 1200.0, 2600.0, 3400.0 }, { 90.0, 100.0, 120.0, 200.0 }, 6.0, 0.0 };
            case Vowel::e: return { { 450.0, 1950.0, 2650.0, 3500.0 }, { 70.0, 100.0, 120.0, 200.0 }, 7.5, 1.0 };
            case Vowel::i: return { { 290.0, 2250.0, 2900.0, 3600.0 }, { 60.0, 100.0, 120.0, 200.0 }, 9.0, 2.0 };
        }
        // Reached only for a value outside the enumerators.
        return shapeOf (Vowel::a);
    }

    // Linear mix of every field: amount 0 gives from, 1 gives to; halfway from u to a puts the
    // first formant at 525 Hz.
    VowelShape blend (const VowelShape& from, const VowelShape& to, double amount)
    {
        VowelShape s = to;
        for (size_t k = 0; k < 4; ++k)
        {
            s.formantHz[k] = from.formantHz[k] + (to.formantHz[k] - from.formantHz[k]) * amount;
            s.bandwidthHz[k] = from.bandwidthHz[k] + (to.bandwidthHz[k] - from.bandwidthHz[k]) * amount;
        }
        s.tiltDbPerOctave = from.tiltDbPerOctave + (to.tiltDbPerOctave - from.tiltDbPerOctave) * amount;
        s.firstHarmonicBoostDb = from.firstHarmonicBoostDb + (to.firstHarmonicBoostDb - from.firstHarmonicBoostDb) * amount;
        return s;
    }

    /** 0 -> 1 along a half cosine, so pitch and level changes start and end without a corner. */
    double smoothStep (double u) { return 0.5 - 0.5 * std::cos (pi * std::clamp (u, 0.0, 1.0)); }

    /** Deterministic xorshift generator: the same numbers on every standard library. */
    struct Random
    {
        // The odd multiplier and offset spread neighbouring seeds apart; a zero state would stay
        // zero under xorshift, hence the guard.
        explicit Random (unsigned seed) : state (seed * 2654435761u + 0x9E3779B9u) { if (state == 0) state = 1; }
        double bipolar()
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // With a 32-bit unsigned, states 1 to 4294967295 map to just above -1 up to exactly 1.
            return (double) state / 2147483647.5 - 1.0;
        }
        unsigned state;
    };

    /** Slow random wander in [-1, 1]: random knots joined by half cosines. */
    class SmoothNoise
    {
    public:
        // Step is the fraction of a knot interval per sample: 1.5 knots per second at 48 kHz is
        // 1/32000.
        SmoothNoise (unsigned seed, double knotsPerSecond, double sampleRate)
            : random (seed), step (knotsPerSecond / sampleRate), previous (random.bipolar()), next (random.bipolar())
        {
        }

        double advance()
        {
            position += step;
            // Only one knot is passed per call, which holds while knotsPerSecond is below the
            // sample rate.
            if (position >= 1.0)
            {
                position -= 1.0;
                previous = next;
                next = random.bipolar();
            }
            return previous + (next - previous) * smoothStep (position);
        }

    private:
        Random random;
        double step, position = 0.0, previous, next;
    };

    /** A two-pole resonator with unit gain at 0 Hz, as in cascade formant synthesisers. */
    struct Resonator
    {
        // Defaults pass input through unchanged until tune() is called.
        double a = 1.0, b = 0.0, c = 0.0, y1 = 0.0, y2 = 0.0;

        void tune (double hz, double bandwidth, double sampleRate)
        {
            // Pole radius from bandwidth: 100 Hz at 48 kHz gives about 0.9935.
            const double r = std::exp (-pi * bandwidth / sampleRate);
            b = 2.0 * r * std::cos (twoPi * hz / sampleRate);
            c = -r * r;
            // Makes a / (1 - b - c) equal 1, the gain at z = 1.
            a = 1.0 - b - c;
        }

        double process (double x)
        {
            const double y = a * x + b * y1 + c * y2;
            y2 = y1;
            y1 = y;
            return y;
        }

        double magnitudeAt (double hz, double sampleRate) const
        {
            const auto z1 = std::polar (1.0, -twoPi * hz / sampleRate);
            // Evaluates the same transfer function on the unit circle, so levelGain can predict
            // the output level without running the filter.
            return a / std::abs (1.0 - b * z1 - c * z1 * z1);
        }
    };

    constexpr int maxHarmonics = 120;
    constexpr int controlInterval = 32; // samples between updates of formants and level
    constexpr double attackSeconds = 0.04;
    constexpr double releaseSeconds = 0.06;
    constexpr double vowelChangeSeconds = 0.08;

    // 10000 Hz at 44.1 kHz and above; 7200 Hz at 16 kHz.
    double harmonicsLimitHz (double sampleRate) { return std::min (10000.0, 0.45 * sampleRate); }

    /** Relative amplitude of harmonic h: the source tilt, the first harmonic's boost, and a taper
        near the top so harmonics fade in and out smoothly as the pitch moves. */
    double sourceAmplitude (const VowelShape& shape, int h, double f0, double limitHz)
    {
        // At 9 dB per octave, harmonic 4 sits 18 dB down.
        double dB = -shape.tiltDbPerOctave * std::log2 ((double) h);
        if (h == 1)
            dB += shape.firstHarmonicBoostDb;
        // Full below 85% of the limit, falling linearly to zero at it: with a 10000 Hz limit, a
        // harmonic at 9000 Hz gets 0.67.
        const double taper = std::clamp ((limitHz - h * f0) / (0.15 * limitHz), 0.0, 1.0);
        return std::pow (10.0, dB / 20.0) * taper;
    }

    /** The gain that gives a steady note of this pitch and shape the wanted RMS. */
    double levelGain (const VowelShape& shape, const std::array<Resonator, 4>& formants, double f0, double sampleRate, double rmsWanted)
    {
        const double limit = harmonicsLimitHz (sampleRate);
        double power = 0.0;
        // Sums each harmonic's mean power (half its squared amplitude) after the source shape and
        // all four resonators, so the output RMS is gain times the square root of power.
        for (int h = 1; h <= maxHarmonics && h * f0 < limit; ++h)
        {
            double m = sourceAmplitude (shape, h, f0, limit);
            for (const auto& r : formants)
                m *= r.magnitudeAt (h * f0, sampleRate);
            power += 0.5 * m * m;
        }
        // Zero when no harmonic lies below the limit, which silences the note.
        return power > 0.0 ? rmsWanted / std::sqrt (power) : 0.0;
    }

    /** Per-sample plan of a take: base pitch (no vibrato), envelope, vowel and where vibrato is allowed. */
    struct Plan
    {
        std::vector<double> baseHz, envelope, vibratoAmount;
        std::vector<VowelShape> shape;
        std::vector<NoteSpan> spans;
    };

    Plan planTake (const std::vector<SungNote>& notes, double sampleRate, const VoiceStyle& style, double tailSeconds)
    {
        Plan plan;
        const auto samples = [sampleRate] (double seconds) { return (int) std::lround (seconds * sampleRate); };

        int cursor = 0;
        for (size_t k = 0; k < notes.size(); ++k)
        {
            const auto& note = notes[k];
            // The first note never glides; any note with a rest before it starts fresh after the
            // gap.
            const bool legato = k > 0 && note.restBefore <= 0.0;
            NoteSpan span;
            span.start = cursor + (legato ? 0 : samples (note.restBefore));
            span.end = span.start + samples (note.seconds);
            // Glide is clipped to the note's length and is zero for fresh notes, so glideEnd
            // equals start.
            span.glideEnd = span.start + (legato ? std::min (samples (note.glideSeconds), span.end - span.start) : 0);
            span.hz = note.hz;
            span.vowel = note.vowel;
            plan.spans.push_back (span);
            cursor = span.end;
        }

        // The tail and any rest gaps stay at zero pitch and envelope, which sing treats as
        // silence.
        const int length = cursor + samples (tailSeconds);
        plan.baseHz.assign ((size_t) length, 0.0);
        plan.envelope.assign ((size_t) length, 0.0);
        plan.vibratoAmount.assign ((size_t) length, 0.0);
        plan.shape.assign ((size_t) length, shapeOf (Vowel::a));

        for (size_t k = 0; k < plan.spans.size(); ++k)
        {
            const auto& span = plan.spans[k];
            // A note that follows directly with a zero glide still counts as legato, so it neither
            // re-attacks nor restarts its vibrato.
            const bool legatoIn = span.glideEnd > span.start || (k > 0 && plan.spans[k - 1].end == span.start);
            // No release when the next note starts exactly where this one ends.
            const bool legatoOut = k + 1 < plan.spans.size() && plan.spans[k + 1].start == span.end;
            const double previousHz = k > 0 ? plan.spans[k - 1].hz : span.hz;
            const auto ownShape = shapeOf (span.vowel);
            const auto previousShape = k > 0 ? shapeOf (plan.spans[k - 1].vowel) : ownShape;
            const int glideLength = span.glideEnd - span.start;
            // The vowel crossfade lasts at least 80 ms even when the glide is shorter.
            const int vowelChange = std::max (glideLength, samples (vowelChangeSeconds));

            for (int n = span.start; n < span.end; ++n)
            {
                const double t = (n - span.start) / sampleRate;
                const double toEnd = (span.end - n) / sampleRate;
                const auto i = (size_t) n;

                // Glides move evenly in pitch along a half cosine: halfway from 110 Hz to 220 Hz
                // gives about 155.6 Hz; glideLength is positive whenever n < glideEnd.
                plan.baseHz[i] = n < span.glideEnd
                                     ? previousHz * std::pow (span.hz / previousHz, smoothStep ((double) (n - span.start) / glideLength))
                                     : span.hz;

                // Twenty milliseconds into a fresh note the attack is 0.5.
                const double attack = legatoIn ? 1.0 : smoothStep (t / attackSeconds);
                const double release = legatoOut ? 1.0 : smoothStep (toEnd / releaseSeconds);
                plan.envelope[i] = attack * release;

                // A fresh note starts straight and its vibrato grows in; a legato one keeps it going.
                plan.vibratoAmount[i] = legatoIn ? 1.0 : smoothStep ((t - style.vibratoDelay) / std::max (1e-3, style.vibratoDelay));

                // Only legato entries crossfade from the previous vowel; fresh notes start on
                // their own.
                plan.shape[i] = legatoIn && n - span.start < vowelChange
                                    ? blend (previousShape, ownShape, smoothStep ((double) (n - span.start) / vowelChange))
                                    : ownShape;
            }
        }
        return plan;
    }
} // namespace

const char* vowelName (Vowel vowel)
{
    switch (vowel)
    {
        case Vowel::u: return "u";
        case Vowel::o: return "o";
        case Vowel::a: return "a";
        case Vowel::e: return "e";
        case Vowel::i: return "i";
    }
    return "?";
}

// Only vibrato and random variation are zeroed; the other fields keep VoiceStyle's defaults.
VoiceStyle steadyVoice (unsigned seed)
{
    VoiceStyle style;
    style.vibratoCents = 0.0;
    style.vibratoIrregularity = 0.0;
    style.driftCents = 0.0;
    style.shimmerDb = 0.0;
    style.seed = seed;
    return style;
}

SungTake sing (const std::vector<SungNote>& notes, double sampleRate, const VoiceStyle& style, double tailSeconds)
{
    const Plan plan = planTake (notes, sampleRate, style, tailSeconds);
    const int length = (int) plan.baseHz.size();

    SungTake take;
    take.notes = plan.spans;
    take.audio.assign ((size_t) length, 0.0f);
    take.pitchHz.assign ((size_t) length, 0.0f);

    // Seed × 4 + 1..4 gives each stream its own seed, and consecutive style seeds never share one.
    SmoothNoise rateWander (style.seed * 4 + 1, 1.5, sampleRate);
    SmoothNoise depthWander (style.seed * 4 + 2, 1.0, sampleRate);
    SmoothNoise pitchDrift (style.seed * 4 + 3, 4.0, sampleRate);
    SmoothNoise levelWander (style.seed * 4 + 4, 6.0, sampleRate);

    std::array<Resonator, 4> formants;
    std::array<double, maxHarmonics + 1> amplitude {};
    const double limit = harmonicsLimitHz (sampleRate);
    const double formantScale = std::pow (2.0, style.formantShiftSemitones / 12.0);
    double gain = 0.0, vibratoPhase = 0.0, phase = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const auto i = (size_t) n;
        const double rate = style.vibratoHz * (1.0 + style.vibratoIrregularity * rateWander.advance());
        // Depth wanders twice as far as rate for the same irregularity.
        const double depth = style.vibratoCents * (1.0 + 2.0 * style.vibratoIrregularity * depthWander.advance());
        const double drift = style.driftCents * pitchDrift.advance();
        // A shimmer of 1 dB scales the level between about 0.89 and 1.12.
        const double shimmer = std::pow (10.0, style.shimmerDb * levelWander.advance() / 20.0);
        // Vibrato phase keeps running through silences and stays within 0..2π.
        vibratoPhase = std::fmod (vibratoPhase + twoPi * rate / sampleRate, twoPi);

        // Gain reset to zero forces retuning and a new level on the next note's first sample.
        if (plan.envelope[i] <= 0.0 && plan.baseHz[i] <= 0.0)
        {
            // Silence: the resonators ring out, the source waits for the next note.
            gain = 0.0;
            // Feeding zeros through the cascade lets the previous note's formants decay instead of
            // stopping dead.
            take.audio[i] = (float) formants[0].process (0.0);
            for (size_t k = 1; k < formants.size(); ++k)
                take.audio[i] = (float) formants[k].process (take.audio[i]);
            continue;
        }

        // 50 cents raises the pitch by a factor of about 1.029.
        const double cents = depth * plan.vibratoAmount[i] * std::sin (vibratoPhase) + drift;
        const double f0 = plan.baseHz[i] * std::pow (2.0, cents / 1200.0);
        take.pitchHz[i] = (float) f0;

        const auto& shape = plan.shape[i];
        if (n % controlInterval == 0 || gain == 0.0)
        {
            for (size_t k = 0; k < formants.size(); ++k)
                formants[k].tune (shape.formantHz[k] * formantScale, shape.bandwidthHz[k] * formantScale, sampleRate);
            // Level uses the pitch without vibrato, so vibrato does not make the gain wobble.
            gain = levelGain (shape, formants, plan.baseHz[i], sampleRate, style.level);
            // Amplitudes follow the current pitch so the top taper tracks vibrato.
            for (int h = 1; h <= maxHarmonics; ++h)
                amplitude[(size_t) h] = sourceAmplitude (shape, h, f0, limit);
        }

        phase += twoPi * f0 / sampleRate;
        if (phase > twoPi)
            phase -= twoPi;

        // sin (h phase) by the Chebyshev recurrence: one multiply-add per harmonic.
        const double s1 = std::sin (phase), twoCos = 2.0 * std::cos (phase);
        double previous = 0.0, current = s1, source = 0.0;
        // Same harmonic limit as levelGain, so the predicted and rendered power match.
        for (int h = 1; h <= maxHarmonics && h * f0 < limit; ++h)
        {
            source += amplitude[(size_t) h] * current;
            const double following = twoCos * current - previous;
            previous = current;
            current = following;
        }

        // The envelope acts before the resonators, so released notes still ring through them.
        double y = source * gain * plan.envelope[i] * shimmer;
        for (auto& r : formants)
            y = r.process (y);
        take.audio[i] = (float) y;
    }
    return take;
}

SungTake pureTone (double hz, double seconds, double sampleRate, float amplitude, double leadSeconds, double tailSeconds)
{
    constexpr double fadeSeconds = 0.02;
    SungTake take;
    NoteSpan span;
    // A single span with no glide, starting after the lead-in silence.
    span.start = span.glideEnd = (int) std::lround (leadSeconds * sampleRate);
    span.end = span.start + (int) std::lround (seconds * sampleRate);
    span.hz = hz;
    take.notes.push_back (span);

    const int length = span.end + (int) std::lround (tailSeconds * sampleRate);
    take.audio.assign ((size_t) length, 0.0f);
    take.pitchHz.assign ((size_t) length, 0.0f);
    for (int n = span.start; n < span.end; ++n)
    {
        const double t = (n - span.start) / sampleRate;
        // Half-cosine fades of 20 ms at each end; notes shorter than 40 ms never reach full
        // amplitude.
        const double fade = smoothStep (t / fadeSeconds) * smoothStep ((span.end - n) / sampleRate / fadeSeconds);
        take.audio[(size_t) n] = (float) (amplitude * fade * std::sin (twoPi * hz * t));
        take.pitchHz[(size_t) n] = (float) hz;
    }
    return take;
}
} // namespace lira::test
