// The synthetic singing that the harmony measurements rest on: its pitch track must be the pitch
// one hears, its vowels must differ the way real ones do, and phrases must join and rest as written.

#include "support/Measure.h"
#include "support/SungMelodies.h"
#include "support/SungVowels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;

double meanPitch (const SungTake& take, int from, int to)
{
    double sum = 0.0;
    for (int n = from; n < to; ++n)
        sum += take.pitchHz[(size_t) n];
    return sum / (to - from);
}

SungTake oneNote (Vowel vowel, double hz, const VoiceStyle& style = {})
{
    return sing ({ { hz, vowel, 1.5, 0.0, 0.1 } }, rate, style);
}
} // namespace

TEST (SungVowels, PitchTrackFollowsTheAudioThroughVibrato)
{
    const std::pair<Vowel, double> cases[] { { Vowel::u, 100.0 }, { Vowel::a, 220.0 }, { Vowel::o, 330.0 },
                                             { Vowel::e, 450.0 }, { Vowel::i, 600.0 } };
    for (const auto& [vowel, hz] : cases)
    {
        VoiceStyle style;
        style.vibratoCents = 45.0;
        const auto take = oneNote (vowel, hz, style);
        const auto& note = take.notes.front();
        const int window = (int) (0.04 * rate);

        // From after the attack to before the release, where the level is steady.
        for (int from = note.start + (int) (0.2 * rate); from + window < note.end - (int) (0.1 * rate); from += (int) (0.05 * rate))
        {
            const std::vector<float> piece (take.audio.begin() + from, take.audio.begin() + from + window);
            const double heard = estimatePitchHz (piece, rate, hz * 0.7, hz * 1.4);
            EXPECT_NEAR (centsBetween (heard, meanPitch (take, from, from + window)), 0.0, 12.0)
                << vowelName (vowel) << " " << hz << " Hz at " << from / rate << " s";
        }
    }
}

TEST (SungVowels, RoundedVowelLeansOnItsFundamentalAndEveryVowelKeepsItsLevel)
{
    for (double hz : { 100.0, 150.0, 220.0, 330.0, 450.0, 600.0 })
    {
        double firstOverSecond[2] {};
        for (const auto vowel : { Vowel::u, Vowel::a })
        {
            const auto take = oneNote (vowel, hz, steadyVoice());
            const int from = take.notes.front().start + (int) (0.5 * rate), to = from + (int) (0.5 * rate);
            firstOverSecond[vowel == Vowel::u ? 0 : 1] = harmonicLevelDb (take.audio, from, to, hz, 1, rate)
                                                         - harmonicLevelDb (take.audio, from, to, hz, 2, rate);
            EXPECT_NEAR (20.0 * std::log10 (rms (take.audio, from, to) / VoiceStyle {}.level), 0.0, 0.5)
                << vowelName (vowel) << " " << hz << " Hz";
        }
        EXPECT_GT (firstOverSecond[0], 10.0) << "\"u\" at " << hz << " Hz";
        EXPECT_GT (firstOverSecond[0] - firstOverSecond[1], 6.0) << "\"u\" against \"a\" at " << hz << " Hz";
    }
}

TEST (SungVowels, FormantShiftScalesTheFormantEnvelopeInFrequency)
{
    // An octave up, harmonic 2k of the moved voice sits where harmonic k of the plain one does on
    // the envelope; the source's tilt and the level normalisation differ between them only by a
    // constant, so the level differences must all be alike.
    for (const auto vowel : { Vowel::u, Vowel::a, Vowel::i })
    {
        auto moved = steadyVoice();
        moved.formantShiftSemitones = 12.0;
        const auto plain = oneNote (vowel, 100.0, steadyVoice()), shifted = oneNote (vowel, 100.0, moved);
        const int from = plain.notes.front().start + (int) (0.5 * rate), to = from + (int) (0.5 * rate);

        double lowest = 1e9, highest = -1e9;
        for (int k = 2; k <= 20; ++k)
        {
            const double difference = harmonicLevelDb (shifted.audio, from, to, 100.0, 2 * k, rate)
                                      - harmonicLevelDb (plain.audio, from, to, 100.0, k, rate);
            lowest = std::min (lowest, difference);
            highest = std::max (highest, difference);
        }
        EXPECT_LT (highest - lowest, 1.5) << vowelName (vowel);
    }
}

TEST (SungVowels, PhraseGlidesBetweenLegatoNotesAndFallsSilentInRests)
{
    for (const auto& notes : { lowPhrase(), highPhrase() })
    {
        const auto take = sing (notes, rate);
        ASSERT_EQ (take.notes.size(), notes.size());

        int rests = 0;
        for (size_t k = 1; k < take.notes.size(); ++k)
        {
            const auto& previous = take.notes[k - 1];
            const auto& note = take.notes[k];
            if (notes[k].restBefore > 0.0)
            {
                ++rests;
                // The release and the resonators' ring are over within 50 ms of the note's end.
                const int quiet = previous.end + (int) (0.05 * rate);
                ASSERT_LT (quiet, note.start);
                EXPECT_LT (rms (take.audio, quiet, note.start), 1e-4);
                EXPECT_EQ (take.pitchHz[(size_t) quiet], 0.0f);
                continue;
            }
            EXPECT_EQ (note.start, previous.end);
            EXPECT_GT (note.glideEnd, note.start);
            // Vibrato and drift ride on top, so "near" allows for their depth.
            EXPECT_NEAR (centsBetween (take.pitchHz[(size_t) note.start], previous.hz), 0.0, 70.0);
            EXPECT_NEAR (centsBetween (take.pitchHz[(size_t) note.glideEnd], note.hz), 0.0, 70.0);
        }
        EXPECT_GE (rests, 1);
    }

    const auto again = sing (lowPhrase(), rate);
    EXPECT_EQ (sing (lowPhrase(), rate).audio, again.audio);
    VoiceStyle otherSinger;
    otherSinger.seed = 2;
    EXPECT_NE (sing (lowPhrase(), rate, otherSinger).audio, again.audio);
}
