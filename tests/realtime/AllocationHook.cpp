/*
 * Replaces malloc, calloc, realloc, free and the global new and delete operators with versions
 * that forward to glibc's __libc_ functions, so every heap allocation of the process passes
 * through here. Each allocating call bumps a thread-local count, but only while counting is on for
 * that thread; frees are never counted. Building a CountAllocations resets the count and switches
 * counting on, and destroying it switches counting off. A guard therefore sees only its own
 * thread's allocations, and destroying any guard ends counting for that thread.
 */
#include "AllocationHook.h"

#include <cstdlib>
#include <new>

// glibc's own entry points, so the replacements below can forward to the real allocator.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

inline void note() noexcept
{
    if (counting)
        ++allocations;
}

void* allocateOrThrow (std::size_t size)
{
    note();
    // A zero-size request asks for 1 byte, so new of size 0 still gets a non-null pointer.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    note();
    if (void* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace lira::test
{
CountAllocations::CountAllocations()
{
    allocations = 0;
    counting = true;
}

CountAllocations::~CountAllocations() { counting = false; }

int CountAllocations::count() const { return allocations; }
} // namespace lira::test

extern "C"
{
    void* malloc (size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        note();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        note();
        // A realloc counts once, whatever it does to the block.
        return __libc_realloc (p, size);
    }

    void free (void* p) { __libc_free (p); }
}

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
// The nothrow forms reuse the throwing path and turn its bad_alloc into nullptr.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocateOrThrow (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocateOrThrow (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
