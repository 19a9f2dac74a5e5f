#pragma once

#include <vector>

namespace lira::test
{
/** Short synthetic pieces in a known key for the key detector: an organ-like band (bass note and a
    triad) playing a cadential progression under a sung melody of chord and passing tones. */
struct PieceOptions
{
    int key = 0;                 // 0..11 major with tonic C..B, 12..23 minor
    double sampleRate = 48000.0;
    double seconds = 8.0;
    double detuneCents = 0.0;    // the whole band and voice shifted away from A = 440 Hz
    bool sustainedTonic = false; // hold the tonic triad throughout, the voice on the tonic's fifth
    bool band = true;
    bool voice = true;
};

std::vector<float> keyPiece (const PieceOptions& options);
} // namespace lira::test
