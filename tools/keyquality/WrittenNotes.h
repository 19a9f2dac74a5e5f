#pragma once

#include "support/KeyCorpus.h"

namespace lira::keyquality
{
/** The key whose profile (the detector's own key templates) best matches the pitch classes of the
    notes a piece's melody was written with, weighted by how long each is sung up to this time: what
    a key finder that hears every note perfectly and knows nothing of chords would say. A yardstick
    for how much the melodies alone tell, free of any audio analysis. */
int writtenMelodyKey (const test::CorpusPiece& piece, double upToSeconds);
} // namespace lira::keyquality
