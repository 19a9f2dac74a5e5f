#pragma once

#include <vector>

namespace lira::test
{
/** Test signals, all mono at the given rate. */
std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude = 0.5f);

/** A sung-like vowel: a band-limited glottal-style pulse train with formant colouring,
    optional vibrato (depth in cents, rate in Hz) and a soft attack. */
std::vector<float> sungTone (double frequency, double sampleRate, int numSamples, float amplitude = 0.4f,
                             double vibratoCents = 0.0, double vibratoHz = 5.5);

std::vector<float> silence (int numSamples);

/** Frequency of a MIDI note (69 = 440 Hz). */
double noteToHz (double note);
} // namespace lira::test
