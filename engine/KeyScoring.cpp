/*
 * Recognises the triad a frame of chroma holds, scores each of the 24 keys against the evidence
 * gathered so far, and picks the winner. `recogniseTriad` hands two triad shapes to the chord
 * evidence and folds the best shape and root into the shared key/triad index. `KeyScorer` does its
 * per-chroma work once, in the constructor: it centres the chroma and precomputes its length, the
 * bass maximum and the histogram total, so `score` is cheap for each of the 24 keys. It holds
 * references to the templates, bass and histogram, so these must outlive it. `chooseKey` then
 * ranks the scores and may swap the top two.
 */
#include "engine/KeyScoring.h"

#include "engine/ChordTemplates.h"

#include <algorithm>
#include <cmath>

namespace lira::keys
{
TriadMatch recogniseTriad (const Chroma& treble, const Chroma& bass) noexcept
{
    // Root, third and fifth weighted 1, 0.9 and 0.8; the shapes' order makes the index major then minor.
    static const std::array<chords::ChordShape, 2> triads { {
        { 3, { 0, 4, 7 }, { 1.0, 0.9, 0.8 }, std::sqrt (2.45), 0.3 },
        { 3, { 0, 3, 7 }, { 1.0, 0.9, 0.8 }, std::sqrt (2.45), 0.3 },
    } };
    const chords::ChordMatch match = chords::ChordEvidence (treble, bass, 0.6).best (triads);
    if (match.root < 0)
        return {};
    // Shape 0 is major and shape 1 is minor, so shape × 12 + root gives the index: the minor shape
    // on root 9 gives 21.
    return { match.shape * numPitchClasses + match.root, match.score };
}

KeyScorer::KeyScorer (const KeyTemplates& t, const Chroma& combined, const Chroma& b,
                      const KeyWeights& histogram, int anchor) noexcept
    : templates (t), bass (b), chordHistogram (histogram), anchorChord (anchor)
{
    double mean = 0.0;
    for (double v : combined)
        mean += v;
    mean /= numPitchClasses;

    double sumSquares = 0.0;
    for (size_t pc = 0; pc < centred.size(); ++pc)
    {
        centred[pc] = combined[pc] - mean;
        sumSquares += centred[pc] * centred[pc];
    }
    // A flat chroma has no shape to correlate, so its length is 0 and `score` then skips the
    // correlation term entirely.
    centredLength = sumSquares > 1e-18 ? std::sqrt (sumSquares) : 0.0;

    bassMax = *std::max_element (bass.begin(), bass.end());
    for (double h : chordHistogram)
        histogramTotal += h;
}

double KeyScorer::score (int key) const noexcept
{
    double r = 0.0;
    if (centredLength > 0.0)
    {
        for (size_t pc = 0; pc < centred.size(); ++pc)
            r += centred[pc] * templates[(size_t) key][pc];
        // Only the chroma's length is divided out, so this is a true correlation in −1..1 only
        // when the template row has unit length.
        r /= centredLength;
    }

    if (bassMax > 0.0)
        r += 0.06 * bass[(size_t) tonicOf (key)] / bassMax;

    if (histogramTotal > 1e-9)
    {
        double function = 0.0;
        for (int chord = 0; chord < numKeys; ++chord)
            function += chordKeyWeight (key, chord) * chordHistogram[(size_t) chord];
        // Example: weighted function 0.4 over a total of 0.5 gives 1.25 × 0.8 = 1.0. Once any
        // triad has been heard, the histogram carries 55% of the score and the profile 45%.
        const double h = std::clamp (1.25 * function / histogramTotal, -1.0, 1.0);
        r = 0.55 * h + 0.45 * r;
    }

    if (anchorChord >= 0 && anchorChord == key)
        r += 0.16;

    if (isMinor (key))
        r += 0.02;

    return r;
}

KeyChoice chooseKey (const KeyWeights& scores, int anchorChord) noexcept
{
    int best = -1, second = -1;
    for (int key = 0; key < numKeys; ++key)
    {
        const double s = scores[(size_t) key];
        if (best < 0 || s > scores[(size_t) best])
        {
            second = best;
            best = key;
        }
        else if (second < 0 || s > scores[(size_t) second])
        {
            second = key;
        }
    }

    KeyChoice choice { best, scores[(size_t) best], second, second >= 0 ? scores[(size_t) second] : 0.0 };
    // Example: C major 0.50 and A minor 0.46, with A minor (21) as the opening chord, reports key
    // 21. The score stays 0.50 and C major becomes the runner-up.
    if (second == relativeKey (best) && scores[(size_t) best] - scores[(size_t) second] < 0.06 && second == anchorChord)
    {
        choice.key = second;
        choice.runnerUp = best;
    }
    return choice;
}
} // namespace lira::keys
