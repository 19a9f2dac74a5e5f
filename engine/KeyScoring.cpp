#include "engine/KeyScoring.h"

#include <algorithm>
#include <cmath>

namespace lira::keys
{
TriadMatch recogniseTriad (const Chroma& treble, const Chroma& bass) noexcept
{
    Chroma v {};
    double length = 0.0;
    for (size_t pc = 0; pc < v.size(); ++pc)
    {
        v[pc] = treble[pc] + 0.6 * bass[pc];
        length += v[pc] * v[pc];
    }
    length = std::sqrt (length);
    if (length < 1e-12)
        return {};

    const double norm = length * std::sqrt (2.45);
    TriadMatch best;
    for (int triad = 0; triad < numKeys; ++triad)
    {
        const int root = tonicOf (triad);
        const int third = (root + (isMinor (triad) ? 3 : 4)) % numPitchClasses;
        const int fifth = (root + 7) % numPitchClasses;
        const double s = (v[(size_t) root] + 0.9 * v[(size_t) third] + 0.8 * v[(size_t) fifth] + 0.3 * bass[(size_t) root]) / norm;
        if (best.triad < 0 || s > best.score)
            best = { triad, s };
    }
    return best;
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
        r /= centredLength;
    }

    if (bassMax > 0.0)
        r += 0.06 * bass[(size_t) tonicOf (key)] / bassMax;

    if (histogramTotal > 1e-9)
    {
        double function = 0.0;
        for (int chord = 0; chord < numKeys; ++chord)
            function += chordKeyWeight (key, chord) * chordHistogram[(size_t) chord];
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
    if (second == relativeKey (best) && scores[(size_t) best] - scores[(size_t) second] < 0.06 && second == anchorChord)
    {
        choice.key = second;
        choice.runnerUp = best;
    }
    return choice;
}
} // namespace lira::keys
