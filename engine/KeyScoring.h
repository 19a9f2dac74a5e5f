#pragma once

#include "engine/KeyProfiles.h"

namespace lira::keys
{
using KeyWeights = std::array<double, numKeys>;

/** The triad (0..11 major, 12..23 minor) that best explains one frame's chroma, or -1 when the frame is empty. */
struct TriadMatch
{
    int triad = -1;
    double score = 0.0;
};

/** Matches root, third and fifth (weighted 1, 0.9, 0.8) against treble + 0.6 x bass, with a bonus for
    the root in the bass; the earlier triad wins a tie. Both chromas sum to 1 (or are all zero). */
TriadMatch recogniseTriad (const Chroma& treble, const Chroma& bass) noexcept;

/** Scores keys against the gathered evidence: profile correlation of the combined chroma, a small lift
    for a tonic heard in the bass, the function of the triads heard so far, the opening chord and a
    slight lean towards minor. */
class KeyScorer
{
public:
    /** combined: the chroma to correlate; bass: the bass chroma summing to 1 (or all zero);
        chordHistogram: decaying weight of each recognised triad; anchorChord: the opening triad or -1. */
    KeyScorer (const KeyTemplates& templates, const Chroma& combined, const Chroma& bass,
               const KeyWeights& chordHistogram, int anchorChord) noexcept;

    double score (int key) const noexcept;

private:
    const KeyTemplates& templates;
    const Chroma& bass;
    const KeyWeights& chordHistogram;
    int anchorChord;
    Chroma centred {};
    double centredLength = 0.0;
    double bassMax = 0.0;
    double histogramTotal = 0.0;
};

/** The best key and its score after ranking (a later key displaces an earlier one only with a strictly
    higher score) and the relative swap: when the runner-up is the best key's relative, trails it by less
    than 0.06 and is the opening chord, the runner-up takes first place. The score stays the higher one. */
struct KeyChoice
{
    int key = -1;
    double score = 0.0;
    int runnerUp = -1;         // the other of the top two
    double runnerUpScore = 0.0;
};

KeyChoice chooseKey (const KeyWeights& scores, int anchorChord) noexcept;
} // namespace lira::keys
