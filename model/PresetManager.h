#pragma once

#include "model/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace lira
{
/** Applies, loads, saves and steps through presets and remembers the name of the one in use.
    Everything but the name runs on the message thread; the name may also be read by a host
    saving the state on another thread. */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& tree, std::vector<FactoryPreset> factoryPresets);

    /** Ids that no preset may change (compared case-sensitively). */
    juce::StringArray presetExcludedIds;
    bool isExcluded (const juce::String& id) const;

    // Factory presets -------------------------------------------------------
    int getNumFactoryPresets() const noexcept { return (int) factory.size(); }
    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factory; }

    /** Resets every preset-controlled parameter to its default, applies the preset and takes its name.
        An index outside the list changes nothing. */
    void applyFactoryPreset (int index);

    // The name of the preset in use -----------------------------------------
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

    // User preset files -----------------------------------------------------
    static constexpr const char* fileExtension = ".vexp";

    /** "Presets" inside the settings folder, created when asked for. */
    static juce::File getPresetsFolder();

    /** The ".vexp" files directly inside the presets folder, sorted by full path ignoring case. */
    static juce::Array<juce::File> listUserPresets();

    /** The name a typed name is saved under: trimmed and made a legal file name. Empty when nothing is left,
        and then nothing can be saved. */
    static juce::String presetNameFor (const juce::String& typedName);

    /** Saves the preset-controlled parameters under presetNameFor (typedName); on success the
        name becomes current and the "saved" notice starts. */
    void saveUserPreset (const juce::String& typedName);

    /** Applies the "P" elements of a preset file on top of the current values. False (and no change)
        when the file is not a preset. */
    bool loadUserPreset (const juce::File& file);

    /** Position of the current name in factory presets followed by `files`, or -1. */
    int findCurrentPresetIndex (const juce::Array<juce::File>& files) const;

    /** Moves by delta (-1 or +1) through factory presets then user files, wrapping both ways. */
    void stepPreset (int delta);

    /** The preset name a file stands for: its file name without the extension. */
    static juce::String presetNameFromPath (const juce::String& fullPath);

    // The "saved" notice the panel shows after a successful save ------------
    static constexpr juce::uint32 savedNoticeMs = 2500;

    /** Millisecond-counter time until which the notice shows; only meaningful once a save succeeded. */
    juce::uint32 getSavedNoticeUntil() const noexcept { return savedNoticeUntil.load(); }
    bool isSavedNoticeShowing (juce::uint32 millisecondCounterNow) const noexcept;

private:
    /** Ranged parameters in host order whose ids presets may change. */
    juce::Array<juce::RangedAudioParameter*> presetParameters() const;

    /** The real value (choice index, 0/1, units) at a normalised position, snapped to the parameter's grid. */
    static float realValueAt (const juce::RangedAudioParameter& parameter, float normalised);

    juce::AudioProcessorValueTreeState& tree;
    const std::vector<FactoryPreset> factory;

    mutable std::mutex nameLock; // guards only the swap and the copy of the name
    juce::String currentPresetName { "Default" };

    std::atomic<juce::uint32> savedNoticeUntil { 0 };
    std::atomic<bool> hasSaved { false };
};
} // namespace lira
