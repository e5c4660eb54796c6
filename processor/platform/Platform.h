#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The few operating-system services the plug-in needs beyond the framework, kept in one place.
namespace nolSig::platform
{
// The per-user application-data folder: %APPDATA% on Windows; elsewhere $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config (the password database's home when HOME is unset or empty). Read from the
// environment on every call and never from ~/.config/user-dirs.dirs (the framework's lookup opens that file
// blocking, and a FIFO there would hang the caller).
//
// Nothing when no absolute folder can be found or its path is not valid UTF-8: the framework's path functions
// can't handle such a path (File::isAChildOf recurses until the stack runs out), so what lives there is
// unavailable rather than guessed elsewhere.
std::optional<juce::File> getUserApplicationDataDirectory();

// Reads a whole regular file of at most maxBytes into dest. Anything else (a folder, a device, a FIFO,
// a larger file, a read error) gives false without blocking; a symbolic link counts as what it points to.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& dest);

// Gives up the rest of this thread's time slice; used by spin locks between attempts.
void yieldThread() noexcept;
} // namespace nolSig::platform
