#pragma once

namespace lira
{
/** The LV2 plug-in's port indices as hosts know them, against the framework's own numbering.

    The framework's LV2 wrapper (7.0.5) numbers every audio input before all other ports, so the chord
    source's inputs would come right after the main inputs and push the outputs, the atom ports and the
    control ports up. Hosts store port indices in their sessions (Ardour, jalv presets), so LIRA's TTL
    keeps each existing port at the index it had before the chord source existed and puts the chord
    source's ports after the last one; the entry point turns the host's indices back into the
    framework's. The generated dsp.ttl and connect_port both go through this one mapping.

    Framework:  [main inputs][chord inputs][outputs, atom and control ports]
    Hosts:      [main inputs][outputs, atom and control ports][chord inputs] */
struct Lv2PortOrder
{
    int mainInputs = 0;
    int chordInputs = 0;
    int totalPorts = 0;

    bool isChordPort (int hostIndex) const noexcept
    {
        return hostIndex >= totalPorts - chordInputs && hostIndex < totalPorts;
    }

    int frameworkIndexOf (int hostIndex) const noexcept
    {
        if (hostIndex < mainInputs || hostIndex >= totalPorts)
            return hostIndex;
        if (isChordPort (hostIndex))
            return mainInputs + hostIndex - (totalPorts - chordInputs);
        return hostIndex + chordInputs;
    }

    int hostIndexOf (int frameworkIndex) const noexcept
    {
        if (frameworkIndex < mainInputs || frameworkIndex >= totalPorts)
            return frameworkIndex;
        if (frameworkIndex < mainInputs + chordInputs)
            return totalPorts - chordInputs + frameworkIndex - mainInputs;
        return frameworkIndex - chordInputs;
    }
};
} // namespace lira
