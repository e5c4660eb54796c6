#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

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

// A user and the groups they are in: who writes a file, whose own rights the rules can tell exactly.
struct FileUser
{
    std::uint32_t user = 0;
    std::vector<std::uint32_t> groups;
};

// The access for a copy that can't have the original's group (the writer is not a member): the group it gets
// instead, and the others, keep only the rights both classes had. Nobody gains a right: the old group's members
// become others, the new group's members were others or in the old group; and others keep what they had
// unless the old group had less. With a list, its owning-group and others entries likewise.
FileAccess forAnotherGroup (FileAccess access);

// The nearest access without a list (for a copy that can't have one) that grants nobody more: the owner keeps
// its rights, the owning group gets none and others only what every user and group the list names had too.
FileAccess withoutAccessControlList (FileAccess access);

// True when `now` gives no user a right that `before` did not give them. The writer's groups are known, so their
// rights are compared as the system grants them (a member of the file's group who becomes the owner of the copy
// keeps what the group had). Other users' memberships are not known, so where their rights depend on them, the
// most they may get from `now` is compared with the least they could have had from `before`: a different owner
// or group than before passes only where that can't open the file to anyone.
bool grantsNobodyMore (const FileAccess& now, const FileAccess& before, const FileUser& writer);
} // namespace nolSig::platform
