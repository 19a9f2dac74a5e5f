/*
 * Parses a trimmed argument with strtod and accepts it only when every character was consumed and
 * the result is finite.
 */
#include "cli/DecimalNumber.h"

#include <cmath>
#include <cstdlib>

namespace lira::cli
{
bool parseDecimal (const juce::String& text, double& value)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return false;
    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    return end == utf8.c_str() + utf8.size() && std::isfinite (value);
}
} // namespace lira::cli
