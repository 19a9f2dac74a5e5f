#pragma once

#include "model/FollowedChord.h"
#include "model/HarmonyMode.h"
#include "model/VoiceCount.h"

#include <array>
#include <atomic>

namespace juce { class AudioProcessorValueTreeState; }

namespace lira
{
/** Every parameter the audio thread needs, read once at the top of a block. */
struct BlockParameters
{
    struct Voice
    {
        bool on = false, solo = false, mute = false;
        int step = 0;
        float level = 0.0f, pan = 0.0f, timbre = 0.0f, humanise = 0.0f, delayMs = 0.0f;
    };

    HarmonyMode mode = HarmonyMode::scale;
    int root = 0, scale = 0, chRoot = 0, chType = 0;
    std::array<Voice, numVoices> voices {};
    float harm = 0.0f, width = 0.0f, dbl = 0.0f, air = 0.0f, glideMs = 0.0f;
    bool harmoniesOnly = false, bypass = false;
    bool followChords = false;

    bool anySolo() const noexcept
    {
        for (const auto& v : voices)
            if (v.solo)
                return true;
        return false;
    }

    /** The same settings with the chord mode's chord taken from the chord source: only while following is on,
        the mode is chord and the follower knows a chord (it holds the last one through rests). Otherwise
        "chRoot" and "chType" stay as the user set them. */
    BlockParameters withFollowedChord (const FollowedChord& followed) const noexcept
    {
        BlockParameters p = *this;
        if (followChords && mode == HarmonyMode::chord && followed.known())
        {
            p.chRoot = followed.root;
            p.chType = followed.type;
        }
        return p;
    }
};

/** Caches the tree's raw value pointers so a block reads them without lookups. */
class ParameterReader
{
public:
    explicit ParameterReader (juce::AudioProcessorValueTreeState& tree);

    BlockParameters read() const noexcept;

private:
    struct VoicePointers
    {
        std::atomic<float>* on; std::atomic<float>* step; std::atomic<float>* level; std::atomic<float>* pan;
        std::atomic<float>* timbre; std::atomic<float>* humanise; std::atomic<float>* delay;
        std::atomic<float>* solo; std::atomic<float>* mute;
    };

    std::atomic<float>* mode; std::atomic<float>* root; std::atomic<float>* scale;
    std::atomic<float>* chRoot; std::atomic<float>* chType;
    std::array<VoicePointers, numVoices> voices;
    std::atomic<float>* harm; std::atomic<float>* width; std::atomic<float>* dbl; std::atomic<float>* air;
    std::atomic<float>* glide; std::atomic<float>* outmode; std::atomic<float>* bypass;
    std::atomic<float>* chFollow;
};
} // namespace lira
