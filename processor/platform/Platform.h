#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the plug-in needs beyond the framework, kept in one place.
namespace nolSig::platform
{
// The per-user application-data folder ("~/.config" on Linux, %APPDATA% on Windows).
juce::File getUserApplicationDataDirectory();

// Reads a whole regular file of at most maxBytes into dest. Anything else (a folder, a device, a FIFO,
// a larger file, a read error) gives false without blocking; a symbolic link counts as what it points to.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& dest);

// Gives up the rest of this thread's time slice; used by spin locks between attempts.
void yieldThread() noexcept;
} // namespace nolSig::platform
