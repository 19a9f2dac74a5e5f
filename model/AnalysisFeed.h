#pragma once

#include "model/FollowedChord.h"
#include "model/KeyResult.h"
#include "model/VoiceCount.h"

#include <array>
#include <atomic>

namespace lira
{
/** Stores a published word; every feed word is written with an atomic exchange. */
template <typename T>
inline void publish (std::atomic<T>& word, T value) noexcept { word.exchange (value); }

/** Values the audio thread publishes for the editor, each a lock-free 32-bit word.
    Arrays are consistent per word only. */
struct AnalysisFeed
{
    static constexpr int traceRows = 5;
    static constexpr int traceLength = 600;

    std::atomic<float> inputNote { -1.0f };
    std::atomic<float> detectedHz { 0.0f };
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevelL { 0.0f };
    std::atomic<float> outputLevelR { 0.0f };
    std::atomic<float> latencyMs { 0.0f };
    std::array<std::atomic<float>, numVoices> voiceNote;
    std::array<std::atomic<float>, numVoices> voiceLevel;
    std::atomic<int> heldNoteCount { 0 };
    std::array<std::array<std::atomic<float>, traceLength>, traceRows> pitchTrace;
    std::atomic<int> traceWriteCount { 0 };

    /** The chord source: whether there is one at all (a sidechain bus switched on, or the standalone app's
        second input while following), its peak level, and the chord followed on it (FollowedChord::pack). */
    std::atomic<bool> chordSourcePresent { false };
    std::atomic<float> chordSourceLevel { 0.0f };
    std::atomic<int32_t> followedChord { FollowedChord().pack() };

    std::atomic<bool> keyDetectActive { false };
    std::atomic<bool> keyDetectResetRequest { false };
    std::atomic<int> keyDetectGeneration { 0 }; // written before the reset request; results carry it
    SharedKeyResult keyResult;

    AnalysisFeed()
    {
        for (auto& w : voiceNote)  w.store (-1.0f);
        for (auto& w : voiceLevel) w.store (0.0f);
        for (auto& row : pitchTrace)
            for (auto& w : row)
                w.store (-1.0f);
    }

    /** Newest trace slot, or -1 before the first tick. */
    int newestTraceSlot() const noexcept
    {
        const int count = traceWriteCount.load();
        return count > 0 ? (count - 1) % traceLength : -1;
    }
};

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free
                   && std::atomic<int32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
               "the editor reads the feed without locks");
} // namespace lira
