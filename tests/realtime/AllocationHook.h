#pragma once

namespace lira::test
{
/** Counts every heap allocation (operator new and the malloc family) made by this thread
    while a guard is alive. Replacing the global allocator affects the whole executable,
    which is why these tests live in their own one. */
class CountAllocations
{
public:
    CountAllocations();
    ~CountAllocations();

    int count() const;

    CountAllocations (const CountAllocations&) = delete;
    CountAllocations& operator= (const CountAllocations&) = delete;
};
} // namespace lira::test
