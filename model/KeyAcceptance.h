#pragma once

#include "engine/KeyResult.h"

namespace lira
{
/** Whether a key detector's result is sure enough to set the key by itself: the same rule for the
    editor's detector button and for lira-render --detect-key. */
bool isKeyAccepted (const KeyResult& result) noexcept;
} // namespace lira
