#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Who may use a file, as POSIX file systems keep it, and the rules by which a copy that replaces a file takes
// that over where the copy can't have all of it.
namespace nolSig::platform
{
struct FileAccess
{
    std::uint32_t permissions = 0; // rwx for owner, group and others
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    juce::MemoryBlock accessControlList; // the "system.posix_acl_access" attribute as stored; empty: none
};

// The access for a copy that can't have the original's group (the writer is not a member): the group it gets
// instead, and the others, keep only the rights both classes had. Nobody gains a right: the old group's members
// become others, the new group's members were others or in the old group; and others keep what they had
// unless the old group had less. With a list, its owning-group and others entries likewise.
FileAccess forAnotherGroup (FileAccess access);

// The nearest access without a list (for a copy that can't have one) that grants nobody more: the owner keeps
// its rights, the owning group gets none and others only what every user and group the list names had too.
FileAccess withoutAccessControlList (FileAccess access);

// True when `now` gives no user a right that `before` did not give them. Group memberships are not known, so
// where a user's rights depend on them, the most they may get from `now` is compared with the least they could
// have had from `before`: a different owner or group than before passes only where that can't open the file
// to anyone.
bool grantsNobodyMore (const FileAccess& now, const FileAccess& before);
} // namespace nolSig::platform
