// Rewrites a generated LV2 dsp.ttl so that every enumerated parameter's scale points sit at the
// real values the parameter takes. The framework's generator declares a choice's range as
// 0 .. N-1 but writes its scale points at normalised positions (0, 0.5, 1 for three items), so
// hosts would label the items wrongly. The points come in item order with the item texts as
// labels, so point k is moved to minimum + k * (maximum - minimum) / (N - 1). Running it again
// changes nothing.
#include "cmake/TtlRewrite.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool readNumberAfter (const std::string& block, const std::string& key, double& value)
{
    const auto at = block.find (key);
    if (at == std::string::npos)
        return false;
    try
    {
        value = std::stod (block.substr (at + key.size()));
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::string formatValue (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

/** Rewrites the scale points of one parameter description; returns it unchanged when it has none. */
std::string fixBlock (std::string block)
{
    const std::string valueKey = "rdf:value ";
    if (block.find ("lv2:scalePoint") == std::string::npos)
        return block;

    double minimum = 0.0, maximum = 0.0;
    if (! readNumberAfter (block, "lv2:minimum ", minimum) || ! readNumberAfter (block, "lv2:maximum ", maximum))
        return block;

    std::vector<size_t> positions;
    for (auto at = block.find (valueKey); at != std::string::npos; at = block.find (valueKey, at + 1))
        positions.push_back (at + valueKey.size());
    if (positions.size() < 2)
        return block;

    const double step = (maximum - minimum) / (double) (positions.size() - 1);
    for (size_t k = positions.size(); k-- > 0;)
    {
        const auto start = positions[k];
        const auto end = block.find_first_of (" ;\n", start);
        if (end == std::string::npos)
            return block;
        block.replace (start, end - start, formatValue (minimum + step * (double) k));
    }
    return block;
}
} // namespace

int main (int argc, char** argv)
{
    return lira::rewriteTtlFile (argc, argv, [] (const std::string& text) -> std::optional<std::string>
    {
        // Descriptions are separated by blank lines; each parameter's is one block.
        std::string fixed;
        size_t start = 0;
        while (start < text.size())
        {
            auto end = text.find ("\n\n", start);
            end = end == std::string::npos ? text.size() : end + 2;
            fixed += fixBlock (text.substr (start, end - start));
            start = end;
        }
        return fixed;
    });
}
