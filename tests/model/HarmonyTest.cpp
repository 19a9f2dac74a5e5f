/*
 * Checks harmony::update, which takes a sung pitch as a fractional MIDI note, the held MIDI keys
 * and the block parameters, and fills a HarmonyState: a whole anchor note, the input note and, for
 * each of four voices, a target note, its shift from the anchor and whether it has a note.
 * Settings builds BlockParameters for A natural minor in scale mode with voices a third up, a
 * fifth up, a sixth down and an octave down; harmonise runs one update on a fresh state with a
 * given anchor. The cases cover scale and chord targets, out-of-range indices, anchor hysteresis,
 * unvoiced input and how MIDI mode assigns held keys.
 */
#include "model/Harmony.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lira;
using namespace lira::harmony;

namespace
{
// Interval items (the values of v{k}_step).
enum Step { octaveDown, sixthDown, fifthDown, thirdDown, unison, thirdUp, fifthUp, sixthUp, octaveUp };

// Pitch class of A counting C as 0, so MIDI note 69 has class 9.
constexpr int A = 9;
// Scale index; index 0 is major, as the C major and clamped-negative cases show.
constexpr int naturalMinor = 1;

struct Settings
{
    // Mode holds a raw choice index, passed through harmonyModeAt in params(), so tests can store
    // indices outside the list of modes.
    int mode = choiceIndexOf (HarmonyMode::scale), root = A, scale = naturalMinor, chRoot = A, chType = 0;
    std::array<int, 4> steps { thirdUp, fifthUp, sixthDown, octaveDown };
    std::array<bool, 4> on { true, true, true, true };

    BlockParameters params() const
    {
        BlockParameters p;
        p.mode = harmonyModeAt (mode);
        p.root = root;
        p.scale = scale;
        p.chRoot = chRoot;
        p.chType = chType;
        for (size_t k = 0; k < 4; ++k)
        {
            p.voices[k].step = steps[k];
            p.voices[k].on = on[k];
        }
        return p;
    }
};

using Notes = std::array<float, 4>;

// An anchor of -1 means none yet, so the first voiced pitch sets it.
HarmonyState harmonise (const Settings& settings, float pitch, int anchor = -1, const HeldNotes& held = {})
{
    HarmonyState state;
    state.anchorNote = anchor;
    update (pitch, held, settings.params(), state);
    return state;
}
} // namespace

// 69.2 rounds to anchor A 69; in A natural minor a third up is C 72 (+3), a fifth up E 76 (+7), a
// sixth down C 60 (-9) and an octave down 57 (-12).
TEST (Harmony, WorkedExampleInANaturalMinor)
{
    const auto state = harmonise ({}, 69.2f);
    EXPECT_EQ (state.anchorNote, 69);
    EXPECT_FLOAT_EQ (state.inputNote, 69.2f);
    EXPECT_EQ (state.voiceNote, (Notes { 72, 76, 60, 57 }));
    EXPECT_EQ (state.voiceShift, (Notes { 3, 7, -9, -12 }));
    EXPECT_EQ (state.voiceHasNote, (std::array<bool, 4> { true, true, true, true }));
}

TEST (Harmony, ScaleAndChordTargets)
{
    struct Case
    {
        const char* what;
        Settings settings;
        float pitch;
        int anchorBefore;
        int anchorAfter;
        Notes notes;
    };

    // Settings over a key: a root and scale in scale mode, a chord root and type in chord mode.
    auto keyed = [] (HarmonyMode mode, int root, int kind, std::array<int, 4> steps)
    {
        Settings s;
        s.mode = choiceIndexOf (mode);
        (mode == HarmonyMode::chord ? s.chRoot : s.root) = root;
        (mode == HarmonyMode::chord ? s.chType : s.scale) = kind;
        s.steps = steps;
        return s;
    };
    auto scale = [&] (std::array<int, 4> steps, int root = A, int kind = naturalMinor) { return keyed (HarmonyMode::scale, root, kind, steps); };
    auto chord = [&] (int kind, std::array<int, 4> steps, int root = A) { return keyed (HarmonyMode::chord, root, kind, steps); };
    // A scale-mode setting whose mode parameter holds a raw index outside the list of modes.
    auto withModeIndex = [] (Settings s, int index)
    {
        s.mode = index;
        return s;
    };

    // In the midway case 68.0 lies exactly between G 67 and A 69, so G is home: a third up is B
    // 71, a fifth down C 60, a sixth up E 76. In the off-scale case 70.4 is nearer B 71 than A 69,
    // so B gives D 74, G 67 and 83.
    const Case cases[] {
        { "off-scale anchor: the set note nearest the pitch is the home, unison stays on the anchor",
          scale ({ unison, thirdUp, thirdDown, octaveUp }), 70.4f, 70, 70, { 70, 74, 67, 83 } },
        { "a pitch midway between two set notes takes the lower",
          scale ({ unison, thirdUp, fifthDown, sixthUp }), 68.0f, -1, 68, { 68, 71, 60, 76 } },
        { "C major from E, both directions",
          scale ({ thirdUp, fifthUp, sixthDown, octaveDown }, 0, 0), 64.0f, -1, 64, { 67, 71, 55, 52 } },
        { "D dorian has its major sixth", scale ({ thirdUp, fifthUp, sixthUp, octaveUp }, 2, 4), 62.1f, -1, 62, { 65, 69, 71, 74 } },
        { "harmonic minor walks over its augmented second", scale ({ thirdUp, fifthUp, sixthUp, octaveUp }, A, 2), 76.0f, -1, 76,
          { 80, 83, 84, 88 } },
        { "A minor chord: +8 walks three tones to the octave, +6 as well",
          chord (1, { octaveUp, sixthUp, thirdUp, octaveDown }), 69.0f, -1, 69, { 81, 81, 72, 57 } },
        { "A seventh chord: +8 walks all four tones, +6 stops on the seventh",
          chord (2, { octaveUp, sixthUp, fifthUp, octaveDown }), 69.0f, -1, 69, { 81, 79, 76, 57 } },
        { "chord mode from between tones: home is the nearest tone", chord (0, { thirdUp, thirdDown, unison, fifthUp }, 0), 65.4f, -1, 65,
          { 67, 60, 65, 72 } },
        { "a mode beyond the list is scale mode", withModeIndex (scale ({ thirdUp, fifthUp, sixthDown, octaveDown }), 3), 69.2f, -1, 69,
          { 72, 76, 60, 57 } },
        { "a negative mode is scale mode", withModeIndex (scale ({ thirdUp, fifthUp, sixthDown, octaveDown }), -1), 69.2f, -1, 69,
          { 72, 76, 60, 57 } },
        { "a scale past the end is the last scale (A mixolydian)", scale ({ thirdUp, fifthUp, sixthUp, thirdDown }, A, 12), 64.0f, -1, 64,
          { 67, 71, 73, 61 } },
        { "a negative scale is the first (A major)", scale ({ thirdUp, fifthUp, sixthUp, thirdDown }, A, -3), 64.0f, -1, 64,
          { 68, 71, 73, 61 } },
        { "a chord type past the end is the last (diminished)", chord (11, { thirdUp, fifthUp, octaveUp, thirdDown }), 69.0f, -1, 69,
          { 72, 75, 81, 63 } },
        { "a negative chord type is the first (major)", chord (-4, { thirdUp, fifthUp, octaveUp, thirdDown }), 69.0f, -1, 69,
          { 73, 76, 81, 64 } },
        { "interval items out of range use the nearest end", scale ({ 11, -2, 9, -9 }), 69.0f, -1, 69, { 81, 57, 81, 57 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto state = harmonise (c.settings, c.pitch, c.anchorBefore);
        EXPECT_EQ (state.anchorNote, c.anchorAfter);
        EXPECT_EQ (state.voiceNote, c.notes);
        for (size_t k = 0; k < 4; ++k)
        {
            // Shifts count from the anchor, not from the home note, so in the off-scale case the D
            // 74 over anchor 70 is a shift of 4.
            EXPECT_EQ (state.voiceShift[k], c.notes[k] - (float) c.anchorAfter);
            EXPECT_TRUE (state.voiceHasNote[k]);
        }
    }
}

TEST (Harmony, AnchorMovesOnlyBeyondHysteresis)
{
    struct Case { float pitch; int anchor; };
    // The anchor holds until the pitch is more than 0.6 semitone from it (69.6 stays 69, 69.63
    // gives 70; back from 70, 69.4 stays and 69.37 gives 69); a large jump from 68 to 70.5 takes
    // the rounded 71.
    const Case glide[] { { 69.0f, 69 }, { 69.3f, 69 }, { 69.6f, 69 }, { 69.63f, 70 }, { 69.4f, 70 },
                         { 69.37f, 69 }, { 68.4f, 69 }, { 68.37f, 68 }, { 68.5f, 68 }, { 70.5f, 71 } };
    HarmonyState state;
    for (const auto& step : glide)
    {
        update (step.pitch, {}, Settings {}.params(), state);
        EXPECT_EQ (state.anchorNote, step.anchor) << "at " << step.pitch;
    }

    // The first voiced pitch sets it, rounding halves away from zero.
    EXPECT_EQ (harmonise ({}, 60.5f).anchorNote, 61);
    // Rounding away from zero gives 1 even this close to the bottom of the range.
    EXPECT_EQ (harmonise ({}, 0.5f).anchorNote, 1);
}

TEST (Harmony, UnvoicedInputSilencesTheNotesButKeepsTheShifts)
{
    // Each mode runs with a held key, so MIDI mode also has a note to lose when the input turns
    // unvoiced.
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        Settings settings;
        settings.mode = mode;
        HeldNotes held;
        held.press (64);

        HarmonyState state;
        update (69.2f, held, settings.params(), state);
        const auto before = state;
        // Negative, NaN and infinite pitches all count as unvoiced: the notes become -1 while
        // shifts, flags and anchor keep their last voiced values.
        for (const float pitch : { -1.0f, std::nanf (""), INFINITY })
        {
            update (pitch, held, settings.params(), state);
            EXPECT_EQ (state.inputNote, -1.0f);
            EXPECT_EQ (state.voiceNote, (Notes { -1, -1, -1, -1 }));
            EXPECT_EQ (state.voiceShift, before.voiceShift);
            EXPECT_EQ (state.voiceHasNote, before.voiceHasNote);
            EXPECT_EQ (state.anchorNote, before.anchorNote);
        }
    }
}

TEST (Harmony, MidiModeGivesHeldNotesHighestFirstToVoicesThatAreOn)
{
    struct Case
    {
        const char* what;
        std::vector<int> held;
        std::array<bool, 4> on;
        Notes notes;
    };
    // Held keys go highest first to the voices that are on, in voice order: with 60, 64 and 67
    // held and only voices 2 and 3 on, voice 2 gets 67, voice 3 gets 64 and 60 goes unused.
    const Case cases[] {
        { "switched-off voices use up no note", { 60, 64, 67 }, { false, true, true, false }, { -1, 67, 64, -1 } },
        { "more notes than voices: the lowest are left out", { 48, 52, 55, 60, 64 }, { true, true, true, true }, { 64, 60, 55, 52 } },
        { "fewer notes than voices", { 62, 50 }, { true, true, true, true }, { 62, 50, -1, -1 } },
        { "the extremes of the keyboard", { 0, 127 }, { true, false, true, true }, { 127, -1, 0, -1 } },
        { "no notes held", {}, { true, true, true, true }, { -1, -1, -1, -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Settings settings;
        settings.mode = choiceIndexOf (HarmonyMode::midi);
        settings.on = c.on;
        HeldNotes held;
        for (const int n : c.held)
            held.press (n);

        HarmonyState state;
        // A distinct marker shift per voice, 11 + k, which the loop expects back for every voice
        // left without a note.
        state.voiceShift = { 11, 12, 13, 14 };
        update (57.2f, held, settings.params(), state);

        // In MIDI mode the anchor still follows the sung pitch, and shifts are measured from it:
        // note 67 gives a shift of 10.
        EXPECT_EQ (state.anchorNote, 57);
        EXPECT_FLOAT_EQ (state.inputNote, 57.2f);
        EXPECT_EQ (state.voiceNote, c.notes);
        for (size_t k = 0; k < 4; ++k)
        {
            const bool has = c.notes[k] >= 0.0f;
            EXPECT_EQ (state.voiceHasNote[k], has);
            // A voice without a note keeps its old shift, so it can fade out where it was.
            EXPECT_EQ (state.voiceShift[k], has ? c.notes[k] - 57.0f : 11.0f + (float) k);
        }
    }
}
