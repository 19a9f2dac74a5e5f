#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace lira
{
/** The standalone app's properties file, "~/.config/LIRA.settings": the audio and MIDI device setup,
    the window position and the plug-in state ("filterState"). It reads files exactly as the framework's
    standalone wrapper does and writes the same XML, but only when asked, and through an atomic
    replace: the framework's own save can rename a short-written file over the old one. */
class StandaloneSettingsFile : public juce::PropertiesFile
{
public:
    /** The file the framework's standalone wrapper uses. */
    StandaloneSettingsFile();
    explicit StandaloneSettingsFile (const juce::File& location);

    /** The framework wrapper's options, with its own timed saving turned off. */
    static Options wrapperOptions();

    /** The whole document as the framework's properties file writes it. */
    juce::MemoryBlock serialise();

    /** Replaces the file with every property; false (and the file untouched) when that fails. */
    bool write();

    /** Counts every change of a property's value; a value set to what it already was is no change. */
    juce::uint64 getChangeCount() const noexcept { return changeCount; }

private:
    void propertyChanged() override;

    juce::uint64 changeCount = 0;
};
} // namespace lira
