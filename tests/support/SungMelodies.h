#pragma once

#include "support/SungVowels.h"

#include <vector>

namespace lira::test
{
/** Short sung phrases: notes joined by legato glides, changing vowels, a few rests. */

/** D major in a low (baritone) register, about 110 to 250 Hz. */
std::vector<SungNote> lowPhrase();

/** B flat major in a high (soprano) register, about 290 to 590 Hz. */
std::vector<SungNote> highPhrase();
} // namespace lira::test
