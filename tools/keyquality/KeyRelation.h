#pragma once

namespace lira::keyquality
{
/** How a detected key relates to the true one: the usual confusions of key finding get a name. */
enum class KeyRelation
{
    same,
    relative,    // same notes, other mode (C major / A minor)
    parallel,    // same tonic, other mode (C major / C minor)
    fifth,       // same mode a fifth away either way: the dominant or subdominant key
    other
};

KeyRelation relationOf (int trueKey, int detectedKey) noexcept;

const char* relationName (KeyRelation relation) noexcept;
} // namespace lira::keyquality
