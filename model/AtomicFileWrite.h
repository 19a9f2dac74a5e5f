#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** Replaces a file's contents so that a reader, or the next start after a crash or a full disk, sees
    either the old file whole or the new one whole: the bytes go to a hidden temporary file in the same
    folder, are flushed to the disk and checked for length, and only then is that file renamed over the
    target. On failure the target is untouched and the temporary file is removed; returns false. */
bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes);

/** The text's UTF-8 bytes, exactly as given (no line-end conversion). */
bool replaceFileAtomically (const juce::File& target, const juce::String& text);
} // namespace lira
