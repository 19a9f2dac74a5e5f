#pragma once

#include "model/ParameterIds.h"
#include "model/VoiceCount.h"
#include "panel/KnobParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace lui
{
/** The parameters the panel's areas are drawn from, looked up by id once: working out what changed runs twice a
    frame and should not search the tree for every value. Reads as PanelValues does: raw values, whole-number indices,
    switches above 0.5 and normalised values. */
class AreaParameters
{
public:
    struct Raw
    {
        const std::atomic<float>* value = nullptr;
        float get() const noexcept { return value != nullptr ? value->load() : 0.0f; }
        int index() const noexcept { return (int) get(); }
        bool isOn() const noexcept { return get() > 0.5f; }
    };

    struct Voice
    {
        Raw on, mute, solo, step;
        std::array<const juce::RangedAudioParameter*, layout::numVoiceKnobs + 1> controls {};   // the knobs, then the level
    };

    explicit AreaParameters (const juce::AudioProcessorValueTreeState& tree)
    {
        using namespace lira::ids;
        const auto raw = [&] (const juce::String& id) { return Raw { tree.getRawParameterValue (id) }; };
        bypassed = raw (bypass);
        harmonyMode = raw (mode);
        keyRoot = raw (root);
        keyScale = raw (scale);
        chordRoot = raw (chRoot);
        chordType = raw (chType);
        outputMode = raw (outmode);
        followChords = raw (chFollow);
        for (size_t k = 0; k < outputs.size(); ++k)
            outputs[k] = tree.getParameter (outputKnobIds[k]);
        for (int i = 0; i < (int) voices.size(); ++i)
        {
            auto& v = voices[(size_t) i];
            v.on = raw (voice (i, on));
            v.mute = raw (voice (i, mute));
            v.solo = raw (voice (i, solo));
            v.step = raw (voice (i, lira::ids::step));
            for (size_t k = 0; k < voiceKnobSuffixes.size(); ++k)
                v.controls[k] = tree.getParameter (voice (i, voiceKnobSuffixes[k]));
            v.controls.back() = tree.getParameter (voice (i, lvl));
        }
    }

    static float normalised (const juce::RangedAudioParameter* p) noexcept { return p != nullptr ? p->getValue() : 0.0f; }

    Raw bypassed, harmonyMode, keyRoot, keyScale, chordRoot, chordType, outputMode, followChords;
    std::array<const juce::RangedAudioParameter*, layout::numOutputKnobs> outputs {};   // as outputKnobIds
    std::array<Voice, lira::numVoices> voices;
};
} // namespace lui
