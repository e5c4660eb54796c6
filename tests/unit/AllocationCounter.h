#pragma once

// Counts global operator new calls on the calling thread between arm and disarm.
namespace allocationCounter
{
void arm();
long disarm();
} // namespace allocationCounter
