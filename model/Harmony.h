#pragma once

#include "model/BlockParameters.h"
#include "model/HeldNotes.h"

#include <array>

namespace lira::harmony
{
/** What the harmony update keeps between calls and hands to the renderer and the editor. */
struct HarmonyState
{
    int anchorNote = -1;
    std::array<float, 4> voiceShift {};
    std::array<bool, 4> voiceHasNote {};
    // Published values (the caller copies them into the analysis feed).
    float inputNote = -1.0f;
    std::array<float, 4> voiceNote { -1.0f, -1.0f, -1.0f, -1.0f };
};

/** Turns the sung pitch, the held MIDI notes and the harmony settings into a target note per voice. */
void update (float pitchNote, const HeldNotes& held, const BlockParameters& params, HarmonyState& state) noexcept;
} // namespace lira::harmony
