/*
 * Builds the measured materials: single sung vowels on tempered pitches, three pure tones and two
 * melodies. Each comes with a function that produces the same take again at a pitch ratio. The
 * file also builds the steady vowels and sines used by the modulation and timbre measures.
 * allMaterials hands seeds, and so vibrato styles, to the sung takes in a fixed creation order, so
 * the same list comes out on every run.
 */
#include "Materials.h"

#include "support/Signals.h"
#include "support/SungMelodies.h"

#include <cmath>

namespace lira::quality
{
namespace
{
    // Durations in seconds handed to test::sing and test::pureTone; steady takes use the longer
    // one.
    constexpr double noteSeconds = 1.6;
    constexpr double steadySeconds = 2.0;
    constexpr double leadSeconds = 0.1;

    /** Every take gets its own vibrato: rate 5.2 to 5.9 Hz, depth 25 to 45 cents. */
    test::VoiceStyle styleFor (unsigned seed)
    {
        test::VoiceStyle style;
        style.seed = seed;
        // Seed 1 gives a rate of 5.2 + 0.7 * (37 % 11 = 4) / 10 = 5.48 Hz and a depth of 25 + 20 *
        // (53 % 7 = 4) / 6 ≈ 38.3 cents. The moduli keep the rate in 5.2 to 5.9 and the depth in
        // 25 to 45.
        style.vibratoHz = 5.2 + 0.7 * ((seed * 37u) % 11u) / 10.0;
        style.vibratoCents = 25.0 + 20.0 * ((seed * 53u) % 7u) / 6.0;
        return style;
    }

    // The pitch is rounded to whole hertz, so "tone" and 440.0 give "tone440".
    std::string nameOf (const char* prefix, double hz) { return prefix + std::to_string ((int) std::lround (hz)); }

    Material sungMaterial (std::string name, Family family, std::vector<test::SungNote> notes, const test::VoiceStyle& style,
                           double sampleRate)
    {
        // The lambda holds its own notes and style, so singAt outlives this call, and each call
        // transposes a fresh copy rather than the stored notes.
        auto singAt = [notes = std::move (notes), style, sampleRate] (double ratio)
        {
            auto transposed = notes;
            for (auto& note : transposed)
                note.hz *= ratio;
            return test::sing (transposed, sampleRate, style);
        };
        // The take itself is singAt at ratio 1, so the take and every transposed version come from
        // the same code.
        return { std::move (name), family, singAt (1.0), singAt };
    }

    Material toneMaterial (double hz, double sampleRate)
    {
        auto singAt = [hz, sampleRate] (double ratio) { return test::pureTone (hz * ratio, noteSeconds, sampleRate); };
        return { nameOf ("tone", hz), Family::pureTones, singAt (1.0), singAt };
    }
} // namespace

const char* familyKey (Family family)
{
    switch (family)
    {
        case Family::uVowels: return "u";
        case Family::aVowels: return "a";
        case Family::otherVowels: return "other";
        case Family::pureTones: return "tones";
        case Family::melodies: return "melody";
    }
    // Reached only for a value that matches no enumerator, such as a cast integer.
    return "?";
}

const char* familyTitle (Family family)
{
    switch (family)
    {
        case Family::uVowels: return "\"u\" vowels";
        case Family::aVowels: return "\"a\" vowels";
        case Family::otherVowels: return "o, e, i vowels";
        case Family::pureTones: return "pure tones";
        case Family::melodies: return "melodies";
    }
    return "?";
}

// Notes on the tempered grid: the harmony follows the singer's deviation from the nearest
// semitone and re-anchors past 0.62 semitone, so a note sung between two semitones with a wide
// vibrato would make the voice jump a semitone by design, which is not what is measured here.
const std::vector<double>& vowelPitches()
{
    // Fifths up to note 64, then fourths. Being whole note numbers, they keep every vowel on the
    // grid. The static is built once on first use.
    static const std::vector<double> pitches { test::noteToHz (43), test::noteToHz (50), test::noteToHz (57),
                                               test::noteToHz (64), test::noteToHz (69), test::noteToHz (74) };
    return pitches;
}

std::vector<Material> allMaterials (double sampleRate)
{
    using test::Vowel;
    std::vector<Material> materials;
    // The seed counts up across the sung materials in creation order, so inserting one changes the
    // style of every later material.
    unsigned seed = 1;
    const auto addVowel = [&] (Vowel vowel, double hz, Family family)
    {
        const test::SungNote note { hz, vowel, noteSeconds, 0.0, leadSeconds };
        materials.push_back (sungMaterial (nameOf (test::vowelName (vowel), hz), family, { note }, styleFor (seed++), sampleRate));
    };

    for (double hz : vowelPitches())
        addVowel (Vowel::u, hz, Family::uVowels);
    for (double hz : vowelPitches())
        addVowel (Vowel::a, hz, Family::aVowels);

    // Two pitches for each remaining vowel, one low and one high.
    const std::pair<Vowel, double> others[] { { Vowel::o, test::noteToHz (48) }, { Vowel::o, test::noteToHz (64) },
                                              { Vowel::e, test::noteToHz (55) }, { Vowel::e, test::noteToHz (70) },
                                              { Vowel::i, test::noteToHz (53) }, { Vowel::i, test::noteToHz (72) } };
    for (const auto& [vowel, hz] : others)
        addVowel (vowel, hz, Family::otherVowels);

    // Tones take no seed, so the seed count carries straight on to the melodies.
    for (double hz : { 110.0, 220.0, 440.0 })
        materials.push_back (toneMaterial (hz, sampleRate));

    materials.push_back (sungMaterial ("melody-low", Family::melodies, test::lowPhrase(), styleFor (seed++), sampleRate));
    materials.push_back (sungMaterial ("melody-high", Family::melodies, test::highPhrase(), styleFor (seed++), sampleRate));
    return materials;
}

test::SungTake steadyVowel (test::Vowel vowel, double hz, double sampleRate, double formantShiftSemitones)
{
    auto style = test::steadyVoice();
    style.formantShiftSemitones = formantShiftSemitones;
    return test::sing ({ { hz, vowel, steadySeconds, 0.0, leadSeconds } }, sampleRate, style);
}

test::SungTake steadySine (double hz, double sampleRate)
{
    return test::pureTone (hz, steadySeconds, sampleRate);
}

std::pair<int, int> steadyMiddle (const test::SungTake& take, double sampleRate)
{
    const auto& note = take.notes.front();
    // Skips 0.6 s after the onset and 0.3 s before the end, which is 28800 and 14400 samples at 48
    // kHz; a 2 s steady note keeps about 1.1 s. Only the first note is read, so the take needs at
    // least one note.
    return { note.start + (int) (0.6 * sampleRate), note.end - (int) (0.3 * sampleRate) };
}
} // namespace lira::quality

