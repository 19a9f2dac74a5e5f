#pragma once

#include <juce_core/juce_core.h>

namespace lira
{
/** Per-user editor settings: single-value text files in the settings folder, each rewritten whole. */
inline constexpr const char* sizeFileName = "size.txt";
inline constexpr const char* gpuFileName = "gpu.txt";

/** The window scale stored in "size.txt"; 0 when the file is missing or holds no leading number. */
float readStoredScale();

/** Stores the scale with exactly three decimals and no line end; failures are ignored. */
void writeStoredScale (float scale);

/** Graphics acceleration is on unless "gpu.txt" is a file whose trimmed text is exactly "0". */
bool isGpuEnabled();

/** Writes "1" or "0" to "gpu.txt"; failures are ignored. */
void writeGpuSetting (bool on);
} // namespace lira
