// What the chord follower counts as a note just played: a string's own overtones rising with it are not
// notes of their own, while a note played on one of them is; and the bass moves only to a note just
// attacked, once the bass before has stopped ringing.
#include "engine/NoteOnsets.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace lira;

namespace
{
constexpr double binHz = 6000.0 / 2048.0;
constexpr int numBins = 1025;
constexpr int lowBin = 18, highBin = 412;
using test::noteToHz;

/** Magnitude spectra two hops apart, with partials (frequency, magnitude) that rose in between. */
struct Rise
{
    std::vector<float> earlier = std::vector<float> (numBins, 0.0f), now = std::vector<float> (numBins, 0.0f);

    void add (double freq, double magnitude)
    {
        // A peak three bins wide, so its frequency reads back between the bins.
        const double position = freq / binHz;
        const int k = (int) std::lround (position);
        const double offset = position - k;
        now[(size_t) k] += (float) magnitude;
        now[(size_t) k - 1] += (float) (magnitude * (0.5 - 0.4 * offset));
        now[(size_t) k + 1] += (float) (magnitude * (0.5 + 0.4 * offset));
    }
};

std::set<int> attackedPitchClasses (const std::vector<std::pair<double, double>>& partials)
{
    NoteOnsets onsets;
    onsets.prepare (lowBin, highBin, binHz, 60.0, 1200.0);
    onsets.reset();
    Rise rise;
    for (const auto& [freq, magnitude] : partials)
        rise.add (freq, magnitude);
    onsets.findRises (rise.now.data(), rise.earlier.data(), 0.0);
    onsets.update (0u, -1, 0.0, {});
    std::set<int> attacked;
    for (int pc = 0; pc < keys::numPitchClasses; ++pc)
        if (onsets.framesSinceAttacked (pc) == 0)
            attacked.insert (pc);
    return attacked;
}
} // namespace

TEST (NoteOnsets, AStringsOwnOvertonesAreNotNotesButANotePlayedOnOneIs)
{
    constexpr int C = 0, D = 2, E = 4, G = 7;
    const double g3 = noteToHz (55), c3 = noteToHz (48), c4 = noteToHz (60), e4 = noteToHz (64);
    struct Case
    {
        std::string what;
        std::vector<std::pair<double, double>> partials;
        std::set<int> attacked;
    };
    const std::vector<Case> cases {
        { "G3 with its octave and twelfth", { { g3, 1.0 }, { 2 * g3, 0.8 }, { 3 * g3, 0.7 } }, { G } },
        { "G3 whose fundamental rose too little: its 2nd, 3rd and 5th",
          { { 2 * g3, 1.0 }, { 3 * g3, 0.8 }, { 5 * g3, 0.6 } },
          { G } },
        { "C3 with a weak 5th harmonic", { { c3, 1.0 }, { 2 * c3, 0.6 }, { 5 * c3, 0.3 } }, { C } },
        { "C3 with E5 played as loud as its 5th harmonic could not be", { { c3, 1.0 }, { 5 * c3, 0.8 } }, { C, E } },
        { "C4 and E4 struck together", { { c4, 1.0 }, { e4, 0.9 } }, { C, E } },
        { "D on the twelfth of G3 rising alone is a note", { { 3 * g3, 1.0 } }, { D } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (attackedPitchClasses (c.partials), c.attacked) << c.what;
}

TEST (NoteOnsets, TheBassMovesOnlyToAFreshNoteOnceTheOldOneStopsRinging)
{
    NoteOnsets onsets;
    onsets.prepare (lowBin, highBin, binHz, 60.0, 1200.0);
    onsets.reset();
    constexpr int A = 9, E = 4, D = 2;
    constexpr int a2 = 45, e3 = 52, d3 = 50, a3 = 57;
    NoteOnsets::LowNoteSupport support {};

    const auto frame = [&] (std::vector<std::pair<double, double>> rising, int lowest, double lowestHz)
    {
        Rise rise;
        for (const auto& [freq, magnitude] : rising)
            rise.add (freq, magnitude);
        onsets.findRises (rise.now.data(), rise.earlier.data(), 0.0);
        onsets.update (0u, lowest, lowestHz, support);
    };

    // A2 struck: the first bass.
    support[a2] = 1.0;
    frame ({ { noteToHz (a2), 1.0 } }, A, noteToHz (a2));
    ASSERT_EQ (onsets.bass(), A);

    // E3 struck while A2 still rings, and soon heard as the lowest clear note: A2 stays the bass.
    support[e3] = 1.0;
    frame ({ { noteToHz (e3), 1.0 } }, A, noteToHz (a2));
    for (int f = 0; f < 10; ++f)
        frame ({}, E, noteToHz (e3));
    EXPECT_EQ (onsets.bass(), A);

    // Once A2 has died away, E3 still sounding is no new bass: it was not just attacked.
    support[a2] = 0.0;
    for (int f = 0; f < 10; ++f)
        frame ({}, E, noteToHz (e3));
    EXPECT_EQ (onsets.bass(), A);

    // E3 struck again is.
    frame ({ { noteToHz (e3), 1.0 } }, E, noteToHz (e3));
    EXPECT_EQ (onsets.bass(), E);
    EXPECT_EQ (onsets.framesSinceBassChange(), 0);

    // A2 again, then let go under a chord that holds A3 with D3 struck below it: the A an octave up is no
    // longer the bass note, D3 is.
    support = {};
    support[a2] = 1.0;
    frame ({ { noteToHz (a2), 1.0 } }, A, noteToHz (a2));
    ASSERT_EQ (onsets.bass(), A);
    support[a2] = 0.0;
    support[d3] = 1.0;
    support[a3] = 0.8;
    frame ({ { noteToHz (d3), 1.0 }, { noteToHz (a3), 0.8 } }, D, noteToHz (d3));
    EXPECT_EQ (onsets.bass(), D);
}
