#pragma once

#include "model/KeyResult.h"

namespace lira
{
/** Whether a key detector's result is sure enough to set the key by itself: the same rule for the
    editor's detector button and for lira-render --detect-key.

    The thresholds were calibrated on synthetic songs in every key, sung alone and over a band
    (tools/keyquality): over a band, chords pin the key down within seconds; a lone voice leaves
    the relative and neighbouring keys close for much longer, so it must lead clearly, for a while,
    after more listening. A result that is neither judged accompanied nor a lone voice is never
    accepted. */
bool isKeyAccepted (const KeyResult& result) noexcept;
} // namespace lira
