// The chord source: a sidechain bus (plug-ins, lira-render) or the standalone app's second input, and chord
// mode following the chords the follower hears on it.
#include "model/HarmonyMode.h"
#include "model/HarmonyTables.h"
#include "support/BandSynth.h"
#include "support/OfflineRunner.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lira;
using namespace lira::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int segment = 24000; // half a second per chord
using Input = LiraProcessor::ChordSourceInput;
using Channels = std::vector<std::vector<float>>;

// The mode parameter's numeric value for chord mode, as runner.set expects it.
const auto chordMode = choiceValueOf (HarmonyMode::chord);

/** A voice that moves, so chord mode has something to follow: A3, C4, E4, D4, one per segment. */
std::vector<float> movingVoice (int segments)
{
    std::vector<float> voice;
    // s % 4 cycles through the notes, so more than four segments repeat the pattern; eight
    // segments sing it twice.
    const double notes[] { 57.0, 60.0, 64.0, 62.0 };
    for (int s = 0; s < segments; ++s)
    {
        // Each part is exactly `segment` samples long, so segment s fills samples s*segment to
        // (s+1)*segment; later tests slice the voice on those bounds.
        const auto part = sungTone (noteToHz (notes[s % 4]), rate, segment, 0.4f, 20.0);
        voice.insert (voice.end(), part.begin(), part.end());
    }
    return voice;
}

/** An instrument on the chord source, loud and unlike the voice. */
std::vector<float> instrument (int length, double hz = 330.0) { return sine (hz, rate, length, 0.5f); }

OfflineRunner::Options layout (int in, int chords, Input input = Input::sidechainBus)
{
    // The 512 is the block length the runner steps by; the progression test's block callback
    // relies on it.
    return { rate, 512, in, 2, chords, input };
}

/** Chord mode with all four voices on, so every chord tone a voice can reach is heard. */
void chordScene (OfflineRunner& runner)
{
    // Voices v0 and v1 are left at their defaults, which the end-to-end feed test expects to
    // sound, so turning on v2 and v3 gives all four.
    runner.set ("mode", chordMode);
    runner.set ("v2_on", 1.0f);
    runner.set ("v3_on", 1.0f);
}

/** The main input's channels, then the chord source's. */
Channels mainThenChords (const std::vector<float>& voice, int in, const std::vector<float>& chords, int chordChannels)
{
    // Every main channel gets a copy of the voice, followed by chordChannels copies of the chord
    // signal. With no chord channels, the result is exactly the plain input.
    Channels channels ((size_t) in, voice);
    for (int ch = 0; ch < chordChannels; ++ch)
        channels.push_back (chords);
    return channels;
}
} // namespace

// The reference has no chord source at all. Each case must match it bit for bit, for a mono and a
// stereo main input alike.
TEST (ChordSource, FollowingOffOrWithNothingFollowedSoundsExactlyAsWithoutAChordSource)
{
    const auto voice = movingVoice (4);
    const auto loud = instrument ((int) voice.size());
    const auto quiet = silence ((int) voice.size());

    for (int in : { 1, 2 })
    {
        OfflineRunner plain (layout (in, 0));
        chordScene (plain);
        const auto expected = plain.run (Channels ((size_t) in, voice));

        struct Case
        {
            const char* what;
            int chordChannels;
            // A negative value leaves chFollow at its default, so that case checks the default
            // does not follow.
            float follow;   // < 0: never set
            bool silentChords = false;
        };
        const Case cases[] {
            { "following set off", 0, 0.0f },
            { "a mono chord source, following untouched", 1, -1.0f },
            { "a stereo chord source, following off", 2, 0.0f },
            { "following on with no chord source", 0, 1.0f },
            // The LV2 plug-in's chord port reads silence while the host leaves it unconnected.
            { "following on with a silent mono chord source", 1, 1.0f, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (in) + " input channel(s), " + c.what);
            OfflineRunner runner (layout (in, c.chordChannels));
            chordScene (runner);
            if (c.follow >= 0.0f)
                runner.set ("chFollow", c.follow);
            // The chord source carries either the loud 330 Hz sine or all zeros, as the case asks.
            EXPECT_TRUE (runner.run (mainThenChords (voice, in, c.silentChords ? quiet : loud, c.chordChannels)) == expected);
        }
    }
}

// The chord is held on the processor directly rather than heard, so this compares only what a
// followed chord does to the voices against the same chord set through chRoot and chType.
TEST (ChordSource, AFollowedChordMovesTheVoicesExactlyAsTheSameChordChosenByHand)
{
    // A progression through every chord type, one chord per segment.
    const std::pair<int, int> progression[] { { 0, 0 }, { 9, 1 }, { 7, 2 }, { 5, 3 }, { 2, 4 }, { 4, 5 }, { 2, 6 }, { 11, 7 } };
    const int segments = (int) std::size (progression);
    const auto voice = movingVoice (segments);

    // byHand uses the default layout with no chord source; following has one main input and two
    // chord channels, hence the three channels it is run with.
    OfflineRunner byHand, following (layout (1, 2));
    chordScene (byHand);
    chordScene (following);
    following.set ("chFollow", 1.0f);
    // The chord chosen by hand stays on another chord all along: following must win over it.
    following.set ("chRoot", 1.0f);
    following.set ("chType", 0.0f);

    Channels outHand, outFollowing;
    std::vector<std::array<float, 4>> notesPerChord;
    for (int s = 0; s < segments; ++s)
    {
        const auto [root, type] = progression[s];
        byHand.set ("chRoot", (float) root);
        byHand.set ("chType", (float) type);
        // The chord is held before each run, so it governs the whole of that segment.
        following.processor().holdFollowedChord (FollowedChord { root, type, true });

        const std::vector<float> part (voice.begin() + s * segment, voice.begin() + (s + 1) * segment);
        // Both runners are reused from segment to segment, so their state carries on as in one
        // continuous render.
        outHand = byHand.run ({ part });
        // The chord channels carry the voice itself; equality with byHand shows the held chord,
        // not the audio on the bus, sets the harmony here.
        outFollowing = following.run ({ part, part, part });
        ASSERT_TRUE (outFollowing == outHand) << "chord " << s;

        // The feed stores the chord packed into one atomic; unpacking must give back exactly the
        // chord held.
        EXPECT_EQ (FollowedChord::unpack (following.processor().feed.followedChord.load()), (FollowedChord { root, type, true }));
        std::array<float, 4> notes {};
        for (size_t k = 0; k < notes.size(); ++k)
            notes[k] = following.processor().feed.voiceNote[k].load();
        notesPerChord.push_back (notes);
    }
    // The voices really moved with the chords.
    EXPECT_NE (notesPerChord[0], notesPerChord[1]);
    EXPECT_NE (notesPerChord[4], notesPerChord[5]);
}

TEST (ChordSource, AFollowedChordIsIgnoredUnlessFollowingIsOnInChordModeAndTheChordIsKnown)
{
    const auto voice = movingVoice (2);
    struct Case
    {
        const char* what;
        float mode, follow;
        FollowedChord chord;
    };
    const Case cases[] {
        { "following off", chordMode, 0.0f, { 2, 1, true } },
        { "scale mode", choiceValueOf (HarmonyMode::scale), 1.0f, { 2, 1, true } },
        { "MIDI mode", choiceValueOf (HarmonyMode::midi), 1.0f, { 2, 1, true } },
        { "no chord heard yet", chordMode, 1.0f, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both runners get the same scene and mode; only following has chFollow set and a chord
        // held, so any difference in output would come from the held chord.
        OfflineRunner plain, following;
        for (auto* runner : { &plain, &following })
        {
            chordScene (*runner);
            runner->set ("mode", c.mode);
        }
        following.set ("chFollow", c.follow);
        following.processor().holdFollowedChord (c.chord);
        EXPECT_TRUE (following.run ({ voice }) == plain.run ({ voice }));
    }
}

TEST (ChordSource, ABusChordSourceIsPublishedOnlyWhenSwitchedOnAndMeasuredOnlyWhileFollowing)
{
    const auto voice = sungTone (220.0, rate, segment);
    const auto loud = instrument (segment);
    struct Case
    {
        int chordChannels;
        float follow;
        bool present;
        bool measured;
    };
    // The cases: no chord bus (absent, unmeasured); a mono bus with following off (present, level
    // 0); and mono or stereo buses with following on (measured).
    const Case cases[] { { 0, 1.0f, false, false }, { 1, 0.0f, true, false }, { 1, 1.0f, true, true }, { 2, 1.0f, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.chordChannels) + " chord channel(s), following " + juce::String (c.follow));
        OfflineRunner runner (layout (1, c.chordChannels));
        runner.set ("chFollow", c.follow);
        // The output is discarded; only the feed's flags and meters are checked.
        runner.run (mainThenChords (voice, 1, loud, c.chordChannels));
        const auto& feed = runner.processor().feed;
        EXPECT_EQ (feed.chordSourcePresent.load(), c.present);
        if (c.measured)
            EXPECT_NEAR (feed.chordSourceLevel.load(), 0.5f, 0.01f);
        else
            EXPECT_EQ (feed.chordSourceLevel.load(), 0.0f);
    }
}

TEST (ChordSource, TheStandalonesSecondInputIsTheChordSourceWhileFollowingAndTheVoiceHearsInputOneAlone)
{
    const auto voice = movingVoice (2);
    const int length = (int) voice.size();
    const auto guitar = instrument (length), quiet = silence (length);

    // Each call builds a fresh two-input standalone runner with no chord bus, returns its output,
    // and hands back the voice and chord meters through the references.
    const auto standalone = [&] (float follow, const Channels& input, float& inputLevel, float& chordLevel)
    {
        OfflineRunner runner (layout (2, 0, Input::secondInputChannel));
        chordScene (runner);
        runner.set ("chFollow", follow);
        const auto out = runner.run (input);
        const auto& feed = runner.processor().feed;
        // Two device inputs make a chord source present whether or not following is on.
        EXPECT_TRUE (feed.chordSourcePresent.load()) << "two device inputs";
        inputLevel = feed.inputLevel.load();
        chordLevel = feed.chordSourceLevel.load();
        return out;
    };

    // The reference: the same voice through a mono input, which sounds on both sides.
    OfflineRunner monoVoice (layout (1, 0));
    chordScene (monoVoice);
    monoVoice.set ("chFollow", 1.0f);
    const auto expected = monoVoice.run ({ voice });

    float inputLevel = 0.0f, chordLevel = 0.0f;
    // With following on, the output must equal the voice alone through a mono input, so input 2
    // stays out of the voice path.
    EXPECT_TRUE (standalone (1.0f, { voice, guitar }, inputLevel, chordLevel) == expected) << "input 2 reached the voice path";
    EXPECT_NEAR (chordLevel, 0.5f, 0.01f) << "the follower hears input 2";

    standalone (1.0f, { quiet, guitar }, inputLevel, chordLevel);
    // Input 1 is silent here, so any voice level could only have come from input 2.
    EXPECT_EQ (inputLevel, 0.0f) << "the voice's meter heard the instrument";
    EXPECT_NEAR (chordLevel, 0.5f, 0.01f);

    // Following off: a stereo input as ever, both channels the voice's and nothing followed.
    EXPECT_FALSE (standalone (0.0f, { voice, guitar }, inputLevel, chordLevel) == expected);
    standalone (0.0f, { quiet, guitar }, inputLevel, chordLevel);
    // The 0.5 guitar is halved in the voice's mono mix: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR (inputLevel, 0.25f, 0.01f) << "half of input 2 in the voice's mono mix";
    EXPECT_EQ (chordLevel, 0.0f);

    // A one-input device has no chord source.
    OfflineRunner oneInput (layout (1, 0, Input::secondInputChannel));
    oneInput.set ("chFollow", 1.0f);
    oneInput.run ({ voice });
    EXPECT_FALSE (oneInput.processor().feed.chordSourcePresent.load());
}

TEST (ChordSource, AProgressionOnTheChordSourceMovesTheHarmony)
{
    // C, Am, F, G7 on a guitar, two seconds each, under a held A3 .. D4 melody.
    const std::pair<int, int> progression[] { { 0, 0 }, { 9, 1 }, { 5, 0 }, { 7, 2 } };
    constexpr int chordSeconds = 2;
    // 96000 samples per chord, so the four chords fill 384000 samples.
    const int chordLength = (int) rate * chordSeconds;
    const int length = chordLength * (int) std::size (progression);

    std::vector<BandNote> strums;
    for (size_t c = 0; c < std::size (progression); ++c)
    {
        // Each chord tone is strummed at MIDI 48 + root + tone, starting at c × 2 seconds and
        // lasting 1.9 s. For C, the first tone sounds at 48 plus the table's first tone.
        const auto& chord = harmony::chordAt (progression[c].second);
        for (int t = 0; t < chord.toneCount; ++t)
            strums.push_back ({ 48.0 + progression[c].first + chord.tones[(size_t) t], (double) (c * chordSeconds), chordSeconds - 0.1,
                                0.15f, BandInstrument::guitar });
    }
    // The buffer starts as zeros so that playBand can mix the strums into it.
    std::vector<float> guitar ((size_t) length, 0.0f);
    playBand (strums, rate, guitar);
    std::vector<float> voice;
    // 384000/24000 gives 16 half-second segments, alternating A3 (57) and D4 (62).
    for (int s = 0; s < length / segment; ++s)
    {
        const auto part = sungTone (noteToHz (s % 2 == 0 ? 57.0 : 62.0), rate, segment, 0.4f, 20.0);
        voice.insert (voice.end(), part.begin(), part.end());
    }

    OfflineRunner following (layout (1, 1));
    chordScene (following);
    following.set ("chFollow", 1.0f);
    // At the end of each chord: what was followed, and the notes the voices sang.
    std::vector<FollowedChord> heardAtChordEnds;
    std::vector<std::array<float, 4>> notesAtChordEnds;
    following.run ({ voice, guitar }, {}, [&] (int start)
                   {
                       // Records only the block whose end reaches or straddles a chord boundary,
                       // i.e. where (start + 512) % 96000 < 512. Start 95744 ends at 96256, 256
                       // samples past the first boundary, and is taken, while start 95232 is not.
                       // Start 0 gives 512 and is skipped, so there is exactly one hit per chord.
                       if ((start + 512) % chordLength >= 512)
                           return;
                       const auto& feed = following.processor().feed;
                       heardAtChordEnds.push_back (FollowedChord::unpack (feed.followedChord.load()));
                       notesAtChordEnds.push_back ({ feed.voiceNote[0].load(), feed.voiceNote[1].load(), feed.voiceNote[2].load(),
                                                     feed.voiceNote[3].load() });
                   });

    // One reading per chord, as the boundary test above yields.
    ASSERT_EQ (heardAtChordEnds.size(), std::size (progression));
    for (size_t c = 0; c < std::size (progression); ++c)
    {
        const auto [root, type] = progression[c];
        EXPECT_EQ (heardAtChordEnds[c].root, root) << "chord " << c;
        EXPECT_EQ (heardAtChordEnds[c].type, type) << "chord " << c;
        // No voice sits on the unison, so every voice sings a tone of the chord.
        const auto& chord = harmony::chordAt (type);
        for (float note : notesAtChordEnds[c])
        {
            // Each of the four voices must have a non-negative note, so a voice with no note fails
            // here.
            ASSERT_GE (note, 0.0f) << "chord " << c;
            // Pitch class relative to the followed root, made non-negative by the double modulo.
            // Note 64 with root 9 gives 55 % 12 = 7; note 5 with root 9 gives -4 % 12 = -4, and
            // adding 12 gives 8.
            const int pitchClass = (((int) std::lround (note) - root) % 12 + 12) % 12;
            EXPECT_NE (std::find (chord.tones.begin(), chord.tones.begin() + chord.toneCount, pitchClass),
                       chord.tones.begin() + chord.toneCount)
                << "chord " << c << ", note " << note;
        }
    }
}
