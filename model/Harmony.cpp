#include "model/Harmony.h"

#include "model/HarmonyTables.h"
#include "model/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace lira::harmony
{
namespace
{
    constexpr int midiMode = 1;
    constexpr int chordMode = 2;
    constexpr double anchorHysteresis = 0.62;
    constexpr int walkSafetyBound = 40;

    /** The pitch classes the voices may land on, above a root. */
    struct NoteSet
    {
        const int* pitchClasses;
        int count;
        int root;

        bool contains (int note) const noexcept
        {
            const int pitchClass = ((note - root) % 12 + 12) % 12;
            for (int i = 0; i < count; ++i)
                if (pitchClasses[i] == pitchClass)
                    return true;
            return false;
        }
    };

    NoteSet noteSetFor (const BlockParameters& params) noexcept
    {
        if (params.mode == chordMode)
        {
            const auto& chord = chordAt (params.chType);
            return { chord.tones.data(), chord.toneCount, params.chRoot };
        }
        return { scaleAt (params.scale).pitchClasses.data(), 7, params.root };
    }

    /** The set note closest to the sung pitch; of two equally close notes the lower wins. */
    int nearestSetNote (const NoteSet& set, float sung) noexcept
    {
        int best = nearest (sung);
        double bestDistance = 99.0;
        for (int note = (int) std::floor (sung) - 6; note <= (int) std::ceil (sung) + 6; ++note)
        {
            const double distance = std::abs (note - (double) sung);
            if (set.contains (note) && distance < bestDistance)
            {
                best = note;
                bestDistance = distance;
            }
        }
        return best;
    }

    /** Walks |steps| set notes away from start; far from home every semitone counts, so it always ends. */
    int walk (const NoteSet& set, int start, int steps) noexcept
    {
        const int direction = steps > 0 ? 1 : -1;
        int note = start;
        for (int counted = 0; counted < std::abs (steps);)
        {
            note += direction;
            if (std::abs (note - start) >= walkSafetyBound || set.contains (note))
                ++counted;
        }
        return note;
    }

    int stepsFor (int mode, int stepIndex, int toneCount) noexcept
    {
        const auto index = (size_t) intervalIndex (stepIndex);
        if (mode != chordMode)
            return scaleSteps[index];

        const int steps = chordSteps[index];
        if (steps == chordCountMarker)
            return toneCount;
        if (steps == -chordCountMarker)
            return -toneCount;
        return steps;
    }

    void assignHeldNotes (const HeldNotes& held, const BlockParameters& params, HarmonyState& state) noexcept
    {
        int notes[128];
        int numNotes = 0;
        for (int note = 127; note >= 0; --note)
            if (held.isHeld (note))
                notes[numNotes++] = note;

        // Highest note first; a switched-off voice does not use one up.
        int given = 0;
        for (size_t k = 0; k < state.voiceNote.size(); ++k)
        {
            if (params.voices[k].on && given < numNotes)
            {
                const int note = notes[given++];
                state.voiceShift[k] = (float) (note - state.anchorNote);
                state.voiceHasNote[k] = true;
                state.voiceNote[k] = (float) note;
            }
            else
            {
                state.voiceHasNote[k] = false;
                state.voiceNote[k] = -1.0f;
            }
        }
    }

    void assignSetNotes (float sung, const BlockParameters& params, HarmonyState& state) noexcept
    {
        const NoteSet set = noteSetFor (params);
        const int home = nearestSetNote (set, sung);

        for (size_t k = 0; k < state.voiceNote.size(); ++k)
        {
            const int steps = stepsFor (params.mode, params.voices[k].step, set.count);
            // The unison voice doubles the sung semitone even when it lies outside the set.
            const int target = steps == 0 ? state.anchorNote : walk (set, home, steps);
            state.voiceShift[k] = (float) (target - state.anchorNote);
            state.voiceHasNote[k] = true;
            state.voiceNote[k] = (float) target;
        }
    }
} // namespace

void update (float pitchNote, const HeldNotes& held, const BlockParameters& params, HarmonyState& state) noexcept
{
    // Unvoiced (or a pitch that is no number at all): nothing sounds, but the voices keep their shifts.
    if (! (pitchNote >= 0.0f) || ! std::isfinite (pitchNote))
    {
        state.inputNote = -1.0f;
        state.voiceNote.fill (-1.0f);
        return;
    }

    if (state.anchorNote < 0 || std::abs ((double) pitchNote - state.anchorNote) > anchorHysteresis)
        state.anchorNote = nearest (pitchNote);

    state.inputNote = pitchNote;

    if (params.mode == midiMode)
        assignHeldNotes (held, params, state);
    else
        assignSetNotes (pitchNote, params, state);
}
} // namespace lira::harmony
