/*
 * Reads the parameter tree for the audio thread. The constructor looks up every raw value pointer
 * once, and read() loads each atomic into a plain BlockParameters value for each block. Each load
 * is separate, so one block may see one parameter from before a host change and another from after
 * it.
 */
#include "model/BlockParameters.h"

#include "model/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lira
{
namespace
{
    // Looks up one raw value; in debug builds the assertion catches an id the tree does not hold.
    std::atomic<float>* pointer (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
    {
        auto* p = tree.getRawParameterValue (id);
        jassert (p != nullptr);
        return p;
    }

    // A switch reads as on above the midpoint, so a 0/1 parameter is off at 0 and on at 1.
    bool isOn (const std::atomic<float>* p) noexcept { return p->load() > 0.5f; }
    // A stored 2.9 gives index 2, never 3.
    int asIndex (const std::atomic<float>* p) noexcept { return (int) p->load(); } // truncation toward zero
} // namespace

ParameterReader::ParameterReader (juce::AudioProcessorValueTreeState& tree)
    : mode (pointer (tree, ids::mode)), root (pointer (tree, ids::root)), scale (pointer (tree, ids::scale)),
      chRoot (pointer (tree, ids::chRoot)), chType (pointer (tree, ids::chType)),
      harm (pointer (tree, ids::harm)), width (pointer (tree, ids::width)), dbl (pointer (tree, ids::dbl)),
      air (pointer (tree, ids::air)), glide (pointer (tree, ids::glide)), outmode (pointer (tree, ids::outmode)),
      bypass (pointer (tree, ids::bypass)), chFollow (pointer (tree, ids::chFollow))
{
    // The braced list fills VoicePointers by field position (on, step, level, pan, timbre,
    // humanise, delay, solo, mute), so reordering that struct's fields would pair pointers with
    // the wrong ids.
    for (int i = 0; i < (int) voices.size(); ++i)
        voices[(size_t) i] = { pointer (tree, ids::voice (i, ids::on)),  pointer (tree, ids::voice (i, ids::step)),
                               pointer (tree, ids::voice (i, ids::lvl)), pointer (tree, ids::voice (i, ids::pan)),
                               pointer (tree, ids::voice (i, ids::tim)), pointer (tree, ids::voice (i, ids::hum)),
                               pointer (tree, ids::voice (i, ids::del)), pointer (tree, ids::voice (i, ids::solo)),
                               pointer (tree, ids::voice (i, ids::mute)) };
}

BlockParameters ParameterReader::read() const noexcept
{
    BlockParameters p;
    p.mode = harmonyModeAt (asIndex (mode));
    p.root = asIndex (root);
    p.scale = asIndex (scale);
    p.chRoot = asIndex (chRoot);
    p.chType = asIndex (chType);

    for (size_t i = 0; i < voices.size(); ++i)
    {
        const auto& src = voices[i];
        auto& v = p.voices[i];
        v.on = isOn (src.on);
        v.solo = isOn (src.solo);
        v.mute = isOn (src.mute);
        v.step = asIndex (src.step);
        v.level = src.level->load();
        v.pan = src.pan->load();
        v.timbre = src.timbre->load();
        v.humanise = src.humanise->load();
        v.delayMs = src.delay->load();
    }

    p.harm = harm->load();
    p.width = width->load();
    p.dbl = dbl->load();
    p.air = air->load();
    p.glideMs = glide->load();
    p.harmoniesOnly = isOn (outmode);
    p.bypass = isOn (bypass);
    p.followChords = isOn (chFollow);
    return p;
}
} // namespace lira
