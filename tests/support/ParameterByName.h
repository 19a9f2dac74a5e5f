#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira::test
{
/** Finds a parameter by the name hosts show for it; null when there is none. Works on LIRA's own
    processor and on a hosted instance alike. */
inline juce::AudioProcessorParameter* findByName (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}
} // namespace lira::test
