#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the plug-in needs beyond the framework, kept in one place.
namespace nolSig::platform
{
// The per-user application-data folder ("~/.config" on Linux, %APPDATA% on Windows).
juce::File getUserApplicationDataDirectory();

// Gives up the rest of this thread's time slice; used by spin locks between attempts.
void yieldThread() noexcept;
} // namespace nolSig::platform
