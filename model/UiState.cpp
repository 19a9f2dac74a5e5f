/*
 * Each member holds the one mutex for its whole body, so a host thread saving or restoring never
 * sees half of a change made on the message thread. Copies leave as deep copies the caller may use
 * without the lock.
 */
#include "model/UiState.h"

namespace lira
{
juce::var UiState::getProperty (const juce::Identifier& name, const juce::var& fallback) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return tree.getProperty (name, fallback);
}

bool UiState::hasProperty (const juce::Identifier& name) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return tree.hasProperty (name);
}

void UiState::setProperty (const juce::Identifier& name, const juce::var& value)
{
    const std::lock_guard<std::mutex> guard (lock);
    tree.setProperty (name, value, nullptr);
}

juce::ValueTree UiState::copy() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return tree.createCopy();
}

// Doing both under one lock means the copy holds exactly this change, with no other write slipped
// in between.
juce::ValueTree UiState::setPropertyAndCopy (const juce::Identifier& name, const juce::var& value)
{
    const std::lock_guard<std::mutex> guard (lock);
    tree.setProperty (name, value, nullptr);
    return tree.createCopy();
}

void UiState::replaceWith (const juce::ValueTree& source)
{
    // The copy is made before taking the lock, so `source` may even be a copy of this state.
    const auto replacement = source.createCopy();
    const std::lock_guard<std::mutex> guard (lock);
    tree.copyPropertiesAndChildrenFrom (replacement, nullptr);
}
} // namespace lira
