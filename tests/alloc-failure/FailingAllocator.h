#pragma once

// Replaces the program's operator new so that a test can make the n-th allocation on its own thread throw
// std::bad_alloc, as a host that runs out of memory would. Other threads never fail.
namespace vornaTest::allocation
{
// The n-th allocation from now on this thread throws (n >= 1); 0 switches failing off.
void failAfter (int n) noexcept;

// How many allocations have thrown on this thread since the program started.
int failuresSoFar() noexcept;
} // namespace vornaTest::allocation
