#pragma once

#include <optional>
#include <vector>

namespace lira::test
{
/** Chords as a guitarist or pianist plays them, synthesised, with what was written for each: the material
    the chord follower is tested and measured on. Chord types index the chord mode's table (Mayor, Menor,
    Séptima, Mayor 7, Menor 7, Sus4, Sus2, Disminuido). */

/** One plucked string by extended Karplus-Strong (fractional delay, loop low-pass, pick position), added
    into out from `start` (seconds); from `stop` on the string is damped by the player's hand and dies in
    a few tens of milliseconds. The excitation is noise, so with toneCorner 0 every low partial starts as
    strong as the pick position lets it, a bright string whose fundamental is often its weakest; from
    toneCorner times the fundamental up it falls by 6 dB an octave (at 0.5 about as the harmonic number,
    as a plucked string's force on the bridge falls). */
void pluckString (std::vector<float>& out, double sampleRate, double midiNote, double start, double stop,
                  float level, unsigned seed, double toneCorner = 0.0);

/** The MIDI notes of a guitar fingering of root (0..11, C..B) and chord type, low string first, -1 for a
    string not played. Variants pick among open, E-, A- and D-shape barre fingerings (and a few slash
    chords with another tone in the bass) that exist for this chord; any variant number is valid. */
std::vector<int> guitarVoicing (int root, int type, int variant);

/** A piano voicing: the chord's tones from the given inversion upwards around middle C in the right hand,
    and a left-hand bass note an octave or two below: the root, or with bassFromInversion the lowest
    right-hand tone. */
std::vector<int> pianoVoicing (int root, int type, int inversion, bool bassFromInversion);

/** A note as struck: when (seconds) and which (MIDI note); and, so the same take can be played on other
    instruments, when it was let go or damped (seconds) and how loud it was struck (as pluckString's level). */
struct StruckNote
{
    double time;
    int midiNote;
    double stop = 0.0;
    float level = 0.0f;
};

/** A strum across the notes (low to high when down, the highest four high to low when up), each string
    starting `spread` seconds later than the previous; each string struck rings until its entry in `stops`
    (as the notes are indexed), plucked with pluckString's toneCorner. Returns the notes as struck. */
std::vector<StruckNote> strum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                               const std::vector<double>& stops, double spread, bool down, float level, unsigned seed,
                               double toneCorner = 0.0);

/** The same strum with every string ringing until `stop`. */
std::vector<StruckNote> strum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                               double stop, double spread, bool down, float level, unsigned seed,
                               double toneCorner = 0.0);

/** Which of the notes (as indexed, -1 for a string not played) a strum strikes: all when down, the highest
    four when up. */
std::vector<bool> strummedStrings (const std::vector<int>& notes, bool down);

/** A muted strum ("chk"): the fretting hand lies on the strings, so they only click and die at once. */
void mutedStrum (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start,
                 float level, unsigned seed);

/** The notes struck together on a piano and held until `stop`. */
void pianoChord (std::vector<float>& out, double sampleRate, const std::vector<int>& notes, double start, double stop,
                 float level);

enum class Playing
{
    strum,    // strummed guitar: down and up strums, some muted ("chk")
    arpeggio, // picked guitar: one string at a time, letting them ring
    piano     // sustained piano chords
};

/** A chord or a rest in a take, as written. */
struct PlayedSpan
{
    double start = 0.0; // seconds: the chord's first note, or the rest's beginning
    double end = 0.0;   // where the next span starts
    int root = -1;      // -1 for a rest
    int type = -1;
    int bassPitchClass = -1; // the lowest note as voiced
    std::vector<StruckNote> struck; // the chord's notes as struck, in time order; none for a rest
    std::vector<double> muted;      // when muted strums ("chk") fell in it, which sound no note

    bool rest() const noexcept { return root < 0; }
};

/** Whether naming the chord root + type is right for a chord as written and voiced: the written name, or a
    name with the same pitch classes (Sus2 on C and Sus4 on G); when the bass note is the root of one of
    these names, only of that one. */
bool namesPlayedChord (int root, int type, const PlayedSpan& played);

struct PlayedTake
{
    std::vector<float> samples;
    std::vector<PlayedSpan> spans;
};

/** A progression of `chords` chords (types in turn through all eight from a random one, roots at random,
    no chord repeated), played in the given way at a tempo between 70 and 160 bpm that changes every few
    chords, each chord 1 to 4 beats long, with an occasional rest of a beat or two. A guitar take's strings
    have one tone throughout (pluckString's toneCorner): the one given, or else one drawn from the seed
    anywhere from warm to bright (0.5 to 4). Same seed, same take. */
PlayedTake playProgression (Playing playing, int chords, double sampleRate, unsigned seed,
                            std::optional<double> toneCorner = std::nullopt);
} // namespace lira::test
