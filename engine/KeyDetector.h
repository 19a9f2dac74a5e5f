#pragma once

#include "engine/KeyResult.h"

namespace lira
{
/** Listens to the singer and proposes a key; results go out through a SharedKeyResult. */
class KeyDetector
{
public:
    explicit KeyDetector (SharedKeyResult& output) : output (output) {}

    void prepare (double sampleRate);
    void reset() noexcept;
    void pushSample (float x) noexcept;

    const KeyResult& getResult() const noexcept { return result; }

private:
    void publish() noexcept { output.tryPublish (result); }

    SharedKeyResult& output;
    KeyResult result;
};
} // namespace lira
