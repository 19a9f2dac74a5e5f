#include "engine/InstructionSet.h"

namespace lira
{
bool hasAvx2() noexcept
{
    // Asked during static initialisation, possibly before the compiler's own CPU probe has run.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}
} // namespace lira
