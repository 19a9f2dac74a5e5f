#pragma once

#include "model/KeyResult.h"

namespace lira::test
{
/** A detector result over a band that the acceptance rule takes at once, for the given detection start. */
inline KeyResult sureKeyResult (int key, int generation)
{
    KeyResult r;
    r.key = key;
    r.confidence = 0.99f;
    r.secondsListened = 30.0f;
    r.runnerUp = (key + 7) % 24;
    r.margin = 1.0f;
    r.stableSeconds = 30.0f;
    r.chordWeight = 9.0f;
    r.accompanied = true;
    r.generation = generation;
    return r;
}
} // namespace lira::test
