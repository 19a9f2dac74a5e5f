// The synthetic songs the key detector is measured on: a piece is only worth measuring if every note
// it sings and plays belongs to the key it is labelled with, and if it closes on that key's tonic.

#include "support/BandSynth.h"
#include "support/KeyCorpus.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;

/** Semitones of a pitch above the key's tonic, 0..11. */
int degreeAboveTonic (double midiNote, int key)
{
    // key % 12 gives the tonic pitch class for both halves of the 0..23 numbering, and the added
    // 12 keeps the result in 0..11 when the difference is negative. Worked example: MIDI 57 in key
    // 21 (tonic 9) gives 48 % 12 = 0, the tonic; MIDI 5 in key 11 gives (5 - 11) % 12 = -6, then
    // +12 gives 6.
    return (((int) std::lround (midiNote) - key % 12) % 12 + 12) % 12;
}

// Fractional MIDI number of a frequency: 440 Hz gives 69 and 220 Hz gives 57, so lround in
// degreeAboveTonic snaps slightly detuned notes to the nearest semitone.
double hzToMidi (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }

bool inScale (int semitones, bool minor)
{
    // Minor keys: natural minor plus the leading tone of harmonic minor.
    static const std::set<int> major { 0, 2, 4, 5, 7, 9, 11 }, minorScale { 0, 2, 3, 5, 7, 8, 10, 11 };
    // The minor set has eight degrees (3, 8, 10 and the raised 11), so a leading tone in a minor
    // piece still counts as in the key.
    return (minor ? minorScale : major).count (semitones) > 0;
}
} // namespace

TEST (KeyCorpus, EveryKeyInEveryStyleSungInRangeAndInTheKey)
{
    const auto corpus = keyCorpus();
    std::set<std::pair<int, int>> keyAndStyle;
    std::set<std::string> names;
    for (const auto& piece : corpus)
    {
        SCOPED_TRACE (piece.name);
        keyAndStyle.insert ({ piece.key, (int) piece.style });
        names.insert (piece.name);
        EXPECT_GE (piece.seconds, 20.0);
        ASSERT_FALSE (piece.melody.empty());

        // Keys 12..23 are the minor keys, matching the key % 12 tonic used above.
        const bool minor = piece.key >= 12;
        for (const auto& note : piece.melody)
        {
            EXPECT_GE (note.hz, 109.0);
            EXPECT_LE (note.hz, 620.0);
            EXPECT_TRUE (inScale (degreeAboveTonic (hzToMidi (note.hz), piece.key), minor)) << note.hz << " Hz";
        }
        for (const auto& note : piece.band)
            EXPECT_TRUE (inScale (degreeAboveTonic (note.midiNote, piece.key), minor)) << "band note " << note.midiNote;
    }
    // Twenty-four keys times the number of styles, with the corpus size equal to the set size,
    // means each key-and-style pair appears exactly once; unique names make SCOPED_TRACE output
    // unambiguous.
    EXPECT_EQ (keyAndStyle.size(), 24u * numMelodyStyles);
    EXPECT_EQ (corpus.size(), keyAndStyle.size());
    EXPECT_EQ (names.size(), corpus.size());
}

TEST (KeyCorpus, BandClosesOnTheTonicTriadOverTheTonic)
{
    for (const auto& piece : keyCorpus())
    {
        SCOPED_TRACE (piece.name);
        // The last chord is the one still sounding when the piece ends.
        std::set<int> lastChord;
        double lowest = 1000.0;
        for (const auto& note : piece.band)
            if (note.start + note.seconds > piece.seconds - 0.01)
            {
                lastChord.insert (degreeAboveTonic (note.midiNote, piece.key));
                lowest = std::min (lowest, note.midiNote);
            }
        // Root, third and fifth as degrees: the third is 3 semitones in minor keys and 4 in major
        // keys.
        const std::set<int> tonicTriad { 0, piece.key >= 12 ? 3 : 4, 7 };
        EXPECT_EQ (lastChord, tonicTriad);
        // The lowest note of the closing chord must be the tonic, so the ending is in root
        // position.
        EXPECT_EQ (degreeAboveTonic (lowest, piece.key), 0);
    }
}

TEST (KeyCorpus, RenderingRepeatsExactlyAndAddsTheBandAtItsBalance)
{
    // Two independent builds of the corpus let the test check that composing is deterministic, not
    // only rendering.
    const auto corpus = keyCorpus(), again = keyCorpus();
    const auto block = std::find_if (corpus.begin(), corpus.end(), [] (const auto& p) { return p.texture == BandTexture::blockChords; });
    const auto broken = std::find_if (corpus.begin(), corpus.end(), [] (const auto& p) { return p.texture == BandTexture::brokenChords; });
    ASSERT_NE (block, corpus.end());
    ASSERT_NE (broken, corpus.end());

    for (const auto* piece : { &*block, &*broken })
    {
        SCOPED_TRACE (piece->name);
        const auto alone = renderPiece (*piece, false, rate);
        const auto accompanied = renderPiece (*piece, true, rate);
        EXPECT_EQ (alone, renderPiece (*piece, false, rate));
        // The pointer difference is the piece's index, used to find the same piece in the second
        // build.
        const auto& recomposed = again[(size_t) (piece - corpus.data())];
        ASSERT_EQ (recomposed.melody.size(), piece->melody.size());
        for (size_t n = 0; n < piece->melody.size(); ++n)
            EXPECT_TRUE (recomposed.melody[n].hz == piece->melody[n].hz && recomposed.melody[n].seconds == piece->melody[n].seconds);
        ASSERT_EQ (alone.size(), (size_t) (piece->seconds * rate));
        ASSERT_EQ (accompanied.size(), alone.size());

        // Subtracting the voice-only render recovers the band on its own, which assumes the two
        // parts are summed sample by sample.
        std::vector<float> band (alone.size());
        for (size_t i = 0; i < band.size(); ++i)
            band[i] = accompanied[i] - alone[i];
        const int all = (int) alone.size();
        // The band-to-voice RMS ratio must land within 2 % of the piece's stated balance.
        EXPECT_NEAR (rms (band, 0, all) / rms (alone, 0, all), piece->bandToVoice, 0.02 * piece->bandToVoice);
    }
}

TEST (BandSynth, NotesSoundAtTheirPitchAndStopAfterTheirRelease)
{
    const std::pair<BandInstrument, double> cases[] { { BandInstrument::bass, 36.0 }, { BandInstrument::bass, 47.0 },
                                                      { BandInstrument::piano, 53.0 }, { BandInstrument::piano, 72.0 },
                                                      { BandInstrument::guitar, 48.0 }, { BandInstrument::guitar, 67.0 } };
    for (const auto& [instrument, midiNote] : cases)
    {
        SCOPED_TRACE (midiNote);
        // One second of output with the note starting at 0.1 s and lasting 0.5 s: it must be
        // silent before 0.1 s and again from 0.67 s, after 0.6 s plus the 60 ms release.
        std::vector<float> out ((size_t) rate, 0.0f);
        playBand ({ { midiNote, 0.1, 0.5, 0.1f, instrument } }, rate, out);

        // The 0.2–0.5 s window lies inside the held part of the note, clear of the onset.
        const std::vector<float> held (out.begin() + (int) (0.2 * rate), out.begin() + (int) (0.5 * rate));
        const double hz = noteToHz (midiNote);
        // A search range of 0.7 to 1.4 times the expected pitch excludes both the octave below and
        // the octave above, so an octave error cannot pass.
        EXPECT_NEAR (centsBetween (estimatePitchHz (held, rate, 0.7 * hz, 1.4 * hz), hz), 0.0, 5.0);
        EXPECT_EQ (rms (out, 0, (int) (0.1 * rate)), 0.0);
        EXPECT_EQ (rms (out, (int) (0.67 * rate), (int) rate), 0.0) << "the 60 ms release is over";
    }
}
