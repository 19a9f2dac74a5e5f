#pragma once

#include "model/KeyResult.h"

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
    static constexpr int numVoices = 4;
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

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
               "the editor reads the feed without locks");
} // namespace lira
