/*
 * Replaces global new and delete with malloc and free, checking a per-thread countdown first.
 * failAfter arms the countdown, and the allocation that brings it to zero throws and is counted.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int countdown = 0;
thread_local int failures = 0;

void* allocate (std::size_t size)
{
    // With failAfter(3), the first two allocations step the countdown to 2 and 1, and the third
    // reaches 0 and throws; failing stays off afterwards.
    if (countdown > 0 && --countdown == 0)
    {
        ++failures;
        throw std::bad_alloc();
    }

    // One byte is requested for size 0, so new still returns a non-null pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

namespace vornaTest::allocation
{
void failAfter (int n) noexcept { countdown = n > 0 ? n : 0; }
int failuresSoFar() noexcept { return failures; }
} // namespace vornaTest::allocation

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
