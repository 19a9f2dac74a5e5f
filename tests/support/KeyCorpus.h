#pragma once

#include "support/BandSynth.h"
#include "support/SungVowels.h"

#include <string>
#include <vector>

namespace lira::test
{
/** Synthetic songs in known keys for measuring the key detector: every one of the 24 keys in each
    melody style, sung by a synthetic voice over a chord progression of the key, which a band can
    play underneath. All of it is composed from seeds, so every call gives the same corpus. */
enum class MelodyStyle
{
    stepwise,  // scale-wise lines that start and end on the tonic
    leaping,   // arpeggios and leaps of fourths and fifths, from the fifth down to the tonic
    tonicShy   // steps and leaps; phrases start and end on the third or fifth, never on the tonic
};

constexpr int numMelodyStyles = 3;
const char* styleName (MelodyStyle style);

enum class BandTexture
{
    blockChords,  // piano-like chords struck on the strong beats over a held bass
    brokenChords  // guitar-like arpeggios in eighths over a bass on root and fifth
};

const char* textureName (BandTexture texture);

struct CorpusPiece
{
    std::string name; // style and key, e.g. "leaping-F#minor"
    int key = 0;      // 0..11 major with tonic C..B, 12..23 minor
    MelodyStyle style = MelodyStyle::stepwise;
    BandTexture texture = BandTexture::blockChords;
    std::string progression; // the chords of one turn, e.g. "i iv V i"
    double beatsPerMinute = 100.0;
    int beatsPerBar = 4;
    double seconds = 0.0;     // the whole piece, the band's last chord ringing out included
    std::vector<SungNote> melody;
    VoiceStyle voice;
    std::vector<BandNote> band;
    double bandToVoice = 1.0; // RMS of the band over RMS of the voice once both are rendered
    int raisedSevenths = 0;   // minor keys: sung leading tones (harmonic minor) ...
    int naturalSevenths = 0;  // ... and sung subtonics (natural minor)
};

/** The whole corpus, composed but not rendered: every key in every style. */
std::vector<CorpusPiece> keyCorpus();

/** The piece as audio: the voice alone, or the voice over the band at the piece's balance. */
std::vector<float> renderPiece (const CorpusPiece& piece, bool accompanied, double sampleRate);

/** "C major", "F# minor". */
std::string keyName (int key);
} // namespace lira::test
