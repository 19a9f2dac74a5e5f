#pragma once

#include "DetectionRun.h"
#include "support/KeyCorpus.h"

#include <vector>

namespace lira::keyquality
{
/** One piece in one condition, and what the detection made of it. */
struct PieceRun
{
    const test::CorpusPiece* piece = nullptr;
    bool accompanied = false;
    Detection detection;
};

/** What the corpus holds: styles, lengths, tempi, registers, bands and progressions. */
void printCorpus (const std::vector<test::CorpusPiece>& pieces);

/** One block per piece: tempo, metre, band, progression, length, and the melody as note names. */
void printPieces (const std::vector<test::CorpusPiece>& pieces);

/** Per condition and style: right, wrong (by kind) and no key accepted, how soon, and how often the
    detector's own best key is right after 3, 5, 10 and 20 s. */
void printAcceptance (const std::vector<PieceRun>& runs);

/** How often key profiles on the melody's written notes (no audio) find the key, after 3, 5, 10 and
    20 s: how much the melodies alone give away, to read the detector's melody-alone figures against. */
void printWrittenNoteReference (const std::vector<test::CorpusPiece>& pieces);

/** Every wrong key accepted, with the evidence it was accepted on. */
void printWrongKeys (const std::vector<PieceRun>& runs);

/** The targets the acceptance rule is held to, each with the figure reached. */
void printTargets (const std::vector<PieceRun>& runs);
} // namespace lira::keyquality
