#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <mutex>

namespace lira
{
/** The editor's per-instance state: a value tree of type "UI" with "preset" and "scale". The editor
    reads and writes it on the message thread while a host may save or restore the plug-in state on
    a thread of its own, so every access goes through one short lock. The audio thread never touches it. */
class UiState
{
public:
    static constexpr const char* type = "UI";

    juce::var getProperty (const juce::Identifier& name, const juce::var& fallback = {}) const;
    bool hasProperty (const juce::Identifier& name) const;
    void setProperty (const juce::Identifier& name, const juce::var& value);

    /** A deep copy, safe to use on the calling thread without the lock. */
    juce::ValueTree copy() const;

    /** Sets one property and returns a deep copy of the result, in one step under the lock. */
    juce::ValueTree setPropertyAndCopy (const juce::Identifier& name, const juce::var& value);

    /** Takes over every property and child of `source`, dropping its own. */
    void replaceWith (const juce::ValueTree& source);

private:
    mutable std::mutex lock;
    juce::ValueTree tree { type };
};
} // namespace lira
