/*
 * Runs one whole key detection on a generated ten-second A-minor piece through an OfflineRunner.
 * It feeds 100 ms blocks and pumps messages after each, so the processor's own timer can advance
 * the detection. The editor is dropped after the first second of audio. When listening ends, the
 * test checks that the result was written to the root, scale and mode parameters, and that a
 * second of further input leaves secondsListened unchanged.
 */
#include "support/DetectionToItsEnd.h"

#include "support/KeyPieces.h"
#include "support/MessagePump.h"
#include "support/OfflineRunner.h"

#include <gtest/gtest.h>

namespace lira::test
{
namespace
{
    // Reads the parameter's stored value as the processor sees it.
    float parameter (LiraProcessor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); }
} // namespace

void expectDetectionRunsToItsEnd (const EditorOpener& openEditor)
{
    OfflineRunner runner;
    LiraProcessor& processor = runner.processor();
    processor.setParameterValue ("mode", 2.0f); // chord mode gives way to the detected scale
    processor.setParameterValue ("root", 0.0f);
    auto editor = openEditor (processor);

    PieceOptions piece;
    piece.key = 21; // A minor
    piece.seconds = 10.0;
    const auto audio = keyPiece (piece);
    processor.startKeyDetection();

    // 4800 samples is 100 ms at 48 kHz. The same rate makes start >= 48000 mean one second in.
    const int block = 48000 / 10;
    // The loop ends at the end of the piece or as soon as the detector stops listening, whichever
    // comes first.
    for (size_t start = 0; start < audio.size() && processor.getKeyDetection().isListening(); start += (size_t) block)
    {
        if (start >= 48000)
            editor.reset();
        const auto count = std::min (audio.size() - start, (size_t) block);
        runner.runMono ({ audio.begin() + (long) start, audio.begin() + (long) (start + count) });
        pumpMessages (60);
    }

    EXPECT_EQ (processor.getKeyDetection().getState(), KeyDetection::State::detected);
    // Key 21 is 12 + 9, so the root must be 9 and the scale 1. Mode must have gone from 2 back to
    // 0.
    EXPECT_EQ (parameter (processor, "root"), 9.0f);
    EXPECT_EQ (parameter (processor, "scale"), 1.0f);
    EXPECT_EQ (parameter (processor, "mode"), 0.0f);
    EXPECT_FALSE (processor.feed.keyDetectActive.load());

    const float heard = processor.getKeyDetector().getResult().secondsListened;
    runner.runMono (std::vector<float> (48000, 0.1f));
    EXPECT_EQ (processor.getKeyDetector().getResult().secondsListened, heard) << "the detector is no longer fed";
}
} // namespace lira::test
