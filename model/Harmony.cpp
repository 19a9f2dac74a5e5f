#include "model/Harmony.h"

namespace lira::harmony
{
void update (float pitchNote, const HeldNotes&, const BlockParameters&, HarmonyState& state) noexcept
{
    if (pitchNote < 0.0f)
    {
        state.inputNote = -1.0f;
        state.voiceNote.fill (-1.0f);
    }
}
} // namespace lira::harmony
