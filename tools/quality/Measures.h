#pragma once

#include "FramePitch.h"

#include "support/SungVowels.h"

#include <vector>

namespace lira::quality
{
/** Part of a take's input, in samples: [from, to). */
struct Stretch
{
    int from = 0;
    int to = 0;
};

/** Where each note sounds steadily: a fresh note from 200 ms after its onset (the tracker has
    locked and the voice's glide from its previous shift has settled), a legato note from 100 ms
    after its glide, both up to 100 ms before the note's end (more than the latency, so the
    note-off that ends the voice never falls inside). */
std::vector<Stretch> steadyStretches (const test::SungTake& take, double sampleRate);

/** The level of output over the stretches of input it carries (output n holds input n - latency). */
double rmsOver (const std::vector<float>& output, const std::vector<Stretch>& stretches, int latency);

struct PitchScore
{
    int frames = 0;
    int off = 0;

    double offPercent() const { return frames > 0 ? 100.0 * off / frames : 0.0; }
    PitchScore& operator+= (const PitchScore& other) { frames += other.frames; off += other.off; return *this; }
};

/** Tracks the signal's pitch on the frames whose samples lie inside a steady stretch, latency
    later, and counts those that miss the target by more than 50 cents or find no pitch at all.
    The target is the take's true pitch at the middle of the samples the frame rests on, latency
    earlier, times the ratio. */
PitchScore scorePitch (const FramePitch& tracker, const std::vector<float>& signal, const test::SungTake& take,
                       const std::vector<Stretch>& stretches, int latency, double ratio, double sampleRate);

} // namespace lira::quality
