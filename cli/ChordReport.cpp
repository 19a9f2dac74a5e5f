/*
 * Records and reports followed chord changes: observe appends an entry only for a known chord
 * whose root or type differs from the last logged one, and the two report functions turn that log
 * into text lines or a JSON array.
 */
#include "cli/ChordReport.h"

#include "model/MusicText.h"

namespace lira::cli
{
void ChordLog::observe (const FollowedChord& chord, double seconds)
{
    if (! chord.known())
        return;
    // Only the last entry is compared, so a chord that returns after another is logged again,
    // while an unknown chord in between leaves the comparison untouched.
    if (! log.empty() && log.back().chord.root == chord.root && log.back().chord.type == chord.type)
        return;
    log.push_back ({ seconds, chord });
}

juce::String chordReportText (const std::vector<ChordChange>& changes)
{
    if (changes.empty())
        return "No chord followed on the sidechain";
    juce::StringArray lines;
    for (const auto& change : changes)
        lines.add (juce::String (change.seconds, 2) + "  " + lui::chordSymbol (change.chord.root, change.chord.type));
    return lines.joinIntoString ("\n");
}

juce::String chordReportJson (const std::vector<ChordChange>& changes)
{
    juce::Array<juce::var> list;
    for (const auto& change : changes)
    {
        auto* object = new juce::DynamicObject();
        // Rounded as the text shows it, so both reports name the same times.
        object->setProperty ("time", juce::String (change.seconds, 2).getDoubleValue());
        object->setProperty ("chord", lui::chordSymbol (change.chord.root, change.chord.type));
        object->setProperty ("root", change.chord.root);
        object->setProperty ("type", change.chord.type);
        list.add (juce::var (object));
    }
    return juce::JSON::toString (juce::var (list), true);
}
} // namespace lira::cli
