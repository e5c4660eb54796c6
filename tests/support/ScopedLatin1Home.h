#pragma once

#include "ScopedEnvironmentVariable.h"

#include <memory>
#include <string>
#include <vector>

namespace vornaTest
{
// HOME at a fresh folder below the test HOME whose name is "h-été" in Latin-1 bytes (not UTF-8), with
// XDG_CONFIG_HOME unset, for its lifetime. The framework can't name such a path, so the folder is made, listed
// and removed (with whatever was created in it) through the POSIX calls. getTestHome() is not usable meanwhile.
class ScopedLatin1Home
{
public:
    ScopedLatin1Home();
    ~ScopedLatin1Home();

    bool wasCreated() const noexcept { return ! path.empty(); }

    // Every path below the folder, relative and as raw bytes, except the desktop libraries' ".cache" (dconf keeps
    // its state there once a window or text field was shown): empty when VORNA created nothing there.
    std::vector<std::string> contents() const;

private:
    std::string path;
    std::unique_ptr<ScopedEnvironmentVariable> home, configHome;

    ScopedLatin1Home (const ScopedLatin1Home&) = delete;
    ScopedLatin1Home& operator= (const ScopedLatin1Home&) = delete;
};
} // namespace vornaTest
