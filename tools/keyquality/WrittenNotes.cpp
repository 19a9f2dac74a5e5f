/*
 * Totals how long each pitch class of the melody sounds up to a given time, then returns the key
 * whose template scores highest against those totals.
 */
#include "WrittenNotes.h"

#include "engine/KeyProfiles.h"

#include <algorithm>
#include <cmath>

namespace lira::keyquality
{
int writtenMelodyKey (const test::CorpusPiece& piece, double upToSeconds)
{
    keys::Chroma sung {};
    double time = 0.0;
    for (const auto& note : piece.melody)
    {
        time += note.restBefore;
        // Only the part sung before upToSeconds counts: a 1 s note starting at 4.0 s adds 0.25 s
        // at 4.25 s, and later notes add 0.
        const double heard = std::clamp (upToSeconds - time, 0.0, note.seconds);
        const int pitchClass = ((int) std::lround (69.0 + 12.0 * std::log2 (note.hz / 440.0)) % 12 + 12) % 12;
        sung[(size_t) pitchClass] += heard;
        time += note.seconds;
    }

    // The templates are centred, so the dot product ranks the keys as the correlation does.
    static const keys::KeyTemplates templates = keys::buildKeyTemplates();
    int best = -1;
    double bestScore = 0.0;
    for (int key = 0; key < keys::numKeys; ++key)
    {
        double score = 0.0;
        for (int pc = 0; pc < keys::numPitchClasses; ++pc)
            score += templates[(size_t) key][(size_t) pc] * sung[(size_t) pc];
        // Ties keep the lower key; with nothing sung yet, every score is 0, so key 0 is returned.
        if (best < 0 || score > bestScore)
        {
            best = key;
            bestScore = score;
        }
    }
    return best;
}
} // namespace lira::keyquality
