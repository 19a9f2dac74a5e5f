// Rewrites a generated LV2 dsp.ttl so that the chord source's ports come after every other port.
// The framework's generator numbers all audio inputs first, so the chord source's inputs (the
// optional input bus) would take the indices that the outputs, atom and control ports had before
// it existed, and hosts that stored those indices would wire old sessions wrongly. Each port gets
// the index Lv2PortOrder gives it (the entry point maps connect_port the same way), and the chord
// ports are marked as a sidechain. A file already rewritten is left as it is.
#include "cmake/TtlRewrite.h"
#include "formats/Lv2PortOrder.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
bool contains (const std::string& text, const char* part) { return text.find (part) != std::string::npos; }

bool isAudioInput (const std::string& port) { return contains (port, "lv2:InputPort , lv2:AudioPort"); }

/** The framework marks the ports of buses that are off by default as optional: here, the chord source's. */
bool isChordPort (const std::string& port) { return isAudioInput (port) && contains (port, "lv2:connectionOptional"); }

std::string rewritePort (std::string port, const lira::Lv2PortOrder& order)
{
    const std::string indexKey = "lv2:index ";
    const auto at = port.find (indexKey);
    if (at == std::string::npos)
        return port;
    const auto start = at + indexKey.size();
    const auto end = port.find (' ', start);
    const int index = std::stoi (port.substr (start, end - start));
    port.replace (start, end - start, std::to_string (order.hostIndexOf (index)));

    if (isChordPort (port))
    {
        const std::string optional = "lv2:portProperty lv2:connectionOptional";
        port.replace (port.find (optional), optional.size(), optional + " , lv2:isSideChain");
    }
    return port;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "";
    return lira::rewriteTtlFile (argc, argv, [&path] (const std::string& text) -> std::optional<std::string>
    {
        if (contains (text, "lv2:isSideChain"))
            return text;

        // The port list: "lv2:port [" then descriptions separated by "] , [" up to "] ;".
        const std::string listStart = "\tlv2:port [\n", separator = "\t] , [\n", listEnd = "\t] ;\n";
        const auto first = text.find (listStart);
        if (first == std::string::npos)
        {
            std::cerr << "no port list in " << path << "\n";
            return std::nullopt;
        }
        const auto begin = first + listStart.size();
        const auto last = text.find (listEnd, begin);
        std::vector<std::string> ports;
        for (size_t start = begin; start < last;)
        {
            auto end = text.find (separator, start);
            end = end == std::string::npos || end > last ? last : end;
            ports.push_back (text.substr (start, end - start));
            start = end + (end == last ? 0 : separator.size());
            if (end == last)
                break;
        }

        lira::Lv2PortOrder order;
        for (const auto& port : ports)
        {
            order.mainInputs += isAudioInput (port) && ! isChordPort (port) ? 1 : 0;
            order.chordInputs += isChordPort (port) ? 1 : 0;
            order.totalPorts += contains (port, "lv2:index ") ? 1 : 0;
        }
        if (order.chordInputs == 0)
            return text;

        std::string list;
        for (size_t i = 0; i < ports.size(); ++i)
            list += (i > 0 ? separator : std::string()) + rewritePort (ports[i], order);
        return text.substr (0, begin) + list + text.substr (last);
    });
}
