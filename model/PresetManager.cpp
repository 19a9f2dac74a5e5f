/*
 * Applies factory presets by first resetting every non-excluded ranged parameter to its default
 * and then writing the preset's values, all through setParameterValue. Stepping finds the current
 * name among the factory presets, then among the user files, and wraps the index across both
 * lists. The current preset name is copied and set under a mutex because other threads read it.
 */
#include "model/PresetManager.h"

#include "model/ParameterAccess.h"

namespace lira
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& t, std::vector<FactoryPreset> factoryPresets)
    : tree (t), factory (std::move (factoryPresets))
{
}

bool PresetManager::isExcluded (const juce::String& id) const
{
    // Passing false makes the match case-sensitive, so "MODE" is not excluded by "mode".
    return presetExcludedIds.contains (id, false);
}

juce::Array<juce::RangedAudioParameter*> PresetManager::presetParameters() const
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto* parameter : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! isExcluded (ranged->paramID))
                result.add (ranged);
    return result;
}

float PresetManager::realValueAt (const juce::RangedAudioParameter& parameter, float normalised)
{
    const auto& range = parameter.getNormalisableRange();
    // Clamping keeps a stray normalised value within the range ends, and snapping then rounds the
    // result to the parameter's interval.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

void PresetManager::applyFactoryPreset (int index)
{
    if (index < 0 || index >= getNumFactoryPresets())
        return;

    // Start from the defaults so nothing of the previous sound (glide, solo, mute) leaks through.
    for (auto* parameter : presetParameters())
        setParameterValue (tree, parameter->paramID, realValueAt (*parameter, parameter->getDefaultValue()));

    // Because values are written after the reset, any parameter the preset does not list ends at
    // its default.
    const auto& preset = factory[(size_t) index];
    for (const auto& pair : preset.values)
        setParameterValue (tree, pair.id, pair.value);

    setCurrentPresetName (preset.name);
}

juce::String PresetManager::getCurrentPresetName() const
{
    std::lock_guard<std::mutex> guard (nameLock);
    return currentPresetName;
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (nameLock);
    currentPresetName = name;
}

int PresetManager::findCurrentPresetIndex (const juce::Array<juce::File>& files) const
{
    const auto current = getCurrentPresetName();

    for (int i = 0; i < getNumFactoryPresets(); ++i)
        if (factory[(size_t) i].name == current)
            return i;

    // Factory names are searched first, so a user file named like a factory preset resolves to the
    // factory index.
    for (int j = 0; j < files.size(); ++j)
        if (presetNameFromPath (files.getReference (j).getFullPathName()) == current)
            return getNumFactoryPresets() + j;

    return -1;
}

void PresetManager::stepPreset (int delta)
{
    const auto files = listUserPresets();
    const int total = getNumFactoryPresets() + files.size();
    if (total <= 0)
        return;

    const int current = findCurrentPresetIndex (files);
    // The double modulo keeps the result in 0..total-1 for negative steps: current 0, delta -1 and
    // total 5 give (-1 % 5 + 5) % 5 = 4. An unknown current name starts at index 0 whatever the
    // delta.
    const int next = current < 0 ? 0 : ((current + delta) % total + total) % total;

    if (next < getNumFactoryPresets())
        applyFactoryPreset (next);
    else
        loadUserPreset (files.getReference (next - getNumFactoryPresets()));
}

// hasSaved keeps the initial zero deadline from being compared as if it were a real time.
bool PresetManager::isSavedNoticeShowing (juce::uint32 now) const noexcept
{
    // The counter wraps after 49 days; the signed difference stays right across the wrap.
    return hasSaved.load() && (juce::int32) (savedNoticeUntil.load() - now) > 0;
}
} // namespace lira
