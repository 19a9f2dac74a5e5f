// The followed chords lira-render prints with --chords: which block ends count as a change, and both ways of writing them.
#include "cli/ChordReport.h"

#include <gtest/gtest.h>

using lira::FollowedChord;
using namespace lira::cli;

namespace
{
// Only a change of root or type is logged. An empty chord, a repeat and an entry whose third field
// is false add nothing; a later entry that differs from the last logged one is logged with its own
// time.
TEST (ChordReport, LogsEachNewChordOnceAndNeitherSilenceNorTheSourceGoingQuiet)
{
    ChordLog log;
    log.observe ({}, 0.1);                 // nothing followed yet
    log.observe ({ 0, 0, true }, 0.2);     // C
    log.observe ({ 0, 0, true }, 0.3);
    // Same root and type as the logged C, with the flag false: this must not start a new entry.
    log.observe ({ 0, 0, false }, 0.4);    // held through a rest
    log.observe ({ 9, 1, true }, 0.5);     // Am
    // Root 9 again but type 0 instead of 1, so it counts as a new chord even though only the type
    // differs.
    log.observe ({ 9, 0, true }, 0.6);     // A: the same root, another type
    log.observe ({ 0, 0, true }, 0.7);     // C again

    // Four entries: the first C, Am, A, and C once more, since it differs from the A before it.
    const std::pair<double, FollowedChord> expected[] { { 0.2, { 0, 0, true } }, { 0.5, { 9, 1, true } },
                                                        { 0.6, { 9, 0, true } }, { 0.7, { 0, 0, true } } };
    ASSERT_EQ (log.changes().size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        // Exact comparison works because the logged time is the one passed to observe, not a
        // recomputed value.
        EXPECT_EQ (log.changes()[i].seconds, expected[i].first) << i;
        EXPECT_EQ (log.changes()[i].chord, expected[i].second) << i;
    }
}

TEST (ChordReport, NamesEveryChordTypeAsThePanelDoesInTextAndJson)
{
    // Root 10 is expected as "A#", so roots are named with sharps, and types 0 to 7 each get their
    // own suffix.
    const std::pair<FollowedChord, const char*> chords[] { { { 0, 0, true }, "C" },     { { 9, 1, true }, "Am" },
                                                           { { 7, 2, true }, "G7" },    { { 5, 3, true }, "Fmaj7" },
                                                           { { 2, 4, true }, "Dm7" },   { { 4, 5, true }, "Esus4" },
                                                           { { 2, 6, true }, "Dsus2" }, { { 11, 7, true }, "Bdim" },
                                                           { { 10, 0, true }, "A#" } };
    std::vector<ChordChange> changes;
    juce::StringArray lines;
    double seconds = 0.0;
    for (const auto& [chord, name] : chords)
    {
        // An odd step makes two-decimal rounding visible: 1.257 prints as "1.26", 2.514 as "2.51",
        // 3.771 as "3.77".
        seconds += 1.257;
        changes.push_back ({ seconds, chord });
        // Each line is the time to two decimals, two spaces, then the name; lines are joined with
        // "\n" and no trailing newline.
        lines.add (juce::String (seconds, 2) + "  " + name);
    }

    EXPECT_EQ (chordReportText (changes), lines.joinIntoString ("\n"));
    // An empty list gives a sentence instead of an empty string.
    EXPECT_EQ (chordReportText ({}), "No chord followed on the sidechain");

    const auto json = juce::JSON::parse (chordReportJson (changes));
    ASSERT_TRUE (json.isArray());
    ASSERT_EQ (json.size(), (int) std::size (chords));
    for (int i = 0; i < json.size(); ++i)
    {
        EXPECT_EQ (json[i]["chord"].toString(), chords[i].second);
        EXPECT_EQ ((int) json[i]["root"], chords[i].first.root);
        EXPECT_EQ ((int) json[i]["type"], chords[i].first.type);
        // The JSON time is compared with the time rounded to two decimals, e.g. 1.257 against
        // 1.26.
        EXPECT_EQ ((double) json[i]["time"], juce::String (changes[(size_t) i].seconds, 2).getDoubleValue());
    }
    // Even with no changes the JSON is an array, not an object or an empty string.
    EXPECT_TRUE (juce::JSON::parse (chordReportJson ({})).isArray());
}
} // namespace
