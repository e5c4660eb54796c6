// The rules by which a copy takes over who may use the file it replaces, where it can't have all of it.

#include "AccessControlLists.h"

#include "processor/platform/FileAccess.h"

#include <gtest/gtest.h>

using nolSig::platform::FileAccess;
using nolSig::platform::FileUser;
using namespace vornaTest;

namespace
{
constexpr std::uint32_t alice = 1000, bob = 1001, daemonUser = 1;
constexpr std::uint32_t staff = 50, users = 100, audio = 29, alicesOwn = 1000, bobsOwn = 1001;

FileAccess plain (std::uint32_t mode, std::uint32_t owner = alice, std::uint32_t group = staff)
{
    return { mode, owner, group, {} };
}

// The mode's group bits of a file with a list are its mask.
FileAccess listed (std::uint32_t mode, const std::vector<AclEntry>& entries, std::uint32_t owner = alice, std::uint32_t group = staff)
{
    return { mode, owner, group, aclBlock (entries) };
}

std::string octal (std::uint32_t mode)
{
    return std::to_string ((mode >> 6) & 7) + std::to_string ((mode >> 3) & 7) + std::to_string (mode & 7);
}

const auto daemonRw = AclEntry { aclNamedUser, 6, daemonUser };
const auto daemonNone = AclEntry { aclNamedUser, 0, daemonUser };
} // namespace

// "Grants nobody more" over owners, groups and lists: a case passes only when no user could get a right from the
// new file that the old one did not give them. The writer's groups are known, so their own rights are compared as
// the system grants them; anyone else may be in any group.
TEST (FileAccessRules, ANewFileGrantsNobodyMoreOnlyWhereNoUserGainsARight)
{
    struct Case
    {
        const char* what;
        FileAccess now;
        FileAccess before;
        FileUser writer;
        bool expected;
    };

    const FileUser aliceAlone { alice, { alicesOwn } }, bobAlone { bob, { bobsOwn } };
    const FileUser bobInStaff { bob, { bobsOwn, staff } }, bobInAudio { bob, { bobsOwn, audio } };
    const FileUser bobInStaffAndAudio { bob, { bobsOwn, staff, audio } };
    const auto audioShares = [] (std::uint16_t rights, std::uint16_t mask) {
        return listed (0600u | (mask << 3u), { { aclOwner, 6 }, { aclOwningGroup, 0 }, { aclNamedGroup, rights, audio }, { aclMask, mask }, { aclOthers, 0 } });
    };

    const std::vector<Case> cases {
        { "the same", plain (0644), plain (0644), aliceAlone, true },
        { "a volume without owners: every file root's, 0777", plain (0777, 0, 0), plain (0777, 0, 0), bobAlone, true },
        { "narrower", plain (0600), plain (0644), aliceAlone, true },
        { "others gain reading", plain (0644), plain (0640), aliceAlone, false },
        { "the owner gains reading (a write-only file)", plain (0600), plain (0200), aliceAlone, false },
        { "the group gains writing", plain (0664), plain (0644), aliceAlone, false },
        { "another group with the rights group and others shared", plain (0644, alice, users), plain (0664), aliceAlone, true },
        { "another group keeping the group's rights", plain (0664, alice, users), plain (0664), aliceAlone, false },
        { "another group: the old group had less than others", plain (0604, alice, users), plain (0604), aliceAlone, false },
        { "another owner gains what it had not", plain (0600, bob), plain (0600), bobAlone, false },
        { "another owner where everyone had the same", plain (0666, bob), plain (0666), bobAlone, true },
        { "the same list", listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }),
          listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }), aliceAlone, true },
        { "a list lost: its mask opens the file to the owning group", plain (0660),
          listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }), aliceAlone, false },
        { "a list lost, the group bits cleared", plain (0600),
          listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }), aliceAlone, true },
        { "a list lost: a user it shut out becomes one of the others", plain (0644),
          listed (0644, { { aclOwner, 6 }, daemonNone, { aclOwningGroup, 4 }, { aclMask, 4 }, { aclOthers, 4 } }), aliceAlone, false },
        { "a named group shut out becomes others", plain (0604),
          listed (0604, { { aclOwner, 6 }, { aclOwningGroup, 0 }, { aclNamedGroup, 0, audio }, { aclMask, 0 }, { aclOthers, 4 } }), aliceAlone, false },
        { "a user named now and not before", listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }),
          plain (0600), aliceAlone, false },
        { "a named user's rights narrowed", listed (0640, { { aclOwner, 6 }, { aclNamedUser, 4, daemonUser }, { aclOwningGroup, 0 }, { aclMask, 4 }, { aclOthers, 0 } }),
          listed (0660, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }), aliceAlone, true },
        { "the mask limits what the list gives", listed (0600, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 6 }, { aclMask, 0 }, { aclOthers, 0 } }),
          plain (0600), aliceAlone, true },

        // The writer becomes the owner of the copy: they keep what their groups gave them, and gain nothing.
        { "a bandmate saves over a member's shared file", plain (0664, bob), plain (0664), bobInStaff, true },
        { "a bandmate, the copy's group narrowed by the umask", plain (0644, bob), plain (0664), bobInStaff, true },
        { "a writer in none of the file's groups", plain (0664, bob), plain (0664), bobAlone, false },
        { "a member whose group had less than others (the group's rights count)", plain (0646, bob), plain (0646), bobInStaff, false },
        { "a member, the old owner had less than the group", plain (0664, bob), plain (0464), bobInStaff, false },
        { "a group the writer is in, named by the list", plain (0600, bob, bobsOwn), audioShares (6, 6), bobInAudio, true },
        { "a group the writer is in, named by the list, the mask limiting it", plain (0600, bob, bobsOwn), audioShares (6, 4), bobInAudio, false },
        { "the writer named by the list", plain (0600, bob, bobsOwn),
          listed (0660, { { aclOwner, 6 }, { aclNamedUser, 6, bob }, { aclOwningGroup, 0 }, { aclMask, 6 }, { aclOthers, 0 } }), bobAlone, true },
        { "two groups the writer is in: what they give together",
          plain (0600, bob, bobsOwn), listed (0620, { { aclOwner, 6 }, { aclOwningGroup, 2 }, { aclNamedGroup, 4, audio }, { aclMask, 6 }, { aclOthers, 0 } }),
          bobInStaffAndAudio, true },
        { "one of the two groups only",
          plain (0600, bob, bobsOwn), listed (0620, { { aclOwner, 6 }, { aclOwningGroup, 2 }, { aclNamedGroup, 4, audio }, { aclMask, 6 }, { aclOthers, 0 } }),
          bobInAudio, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nolSig::platform::grantsNobodyMore (c.now, c.before, c.writer), c.expected) << c.what;
}

// The writer is not in the replaced file's group: the group the copy gets (the writer's own) and the others get
// what both had, so nobody gains and others keep what they had wherever the old group had as much.
TEST (FileAccessRules, ACopyInAnotherGroupGivesThatGroupNoMoreThanOthersHad)
{
    struct Case
    {
        std::uint32_t mode;
        std::uint32_t expected;
    };

    for (const auto& c : std::vector<Case> { { 0664, 0644 }, { 0660, 0600 }, { 0644, 0644 }, { 0640, 0600 }, { 0775, 0755 }, { 0666, 0666 }, { 0604, 0600 }, { 0600, 0600 } })
    {
        const auto before = plain (c.mode);
        auto copy = nolSig::platform::forAnotherGroup (before);
        EXPECT_EQ (octal (copy.permissions), octal (c.expected)) << octal (c.mode);

        copy.group = users;
        EXPECT_TRUE (nolSig::platform::grantsNobodyMore (copy, before, { alice, { users } })) << octal (c.mode);
    }

    // With a list: its owning-group entry and its others entry likewise; named users keep theirs, and so does
    // the mask (the mode's group bits).
    struct ListCase
    {
        std::uint16_t group, others, mask;
        std::uint16_t expectedGroup, expectedOthers;
    };

    for (const auto& c : std::vector<ListCase> { { 6, 0, 6, 0, 0 }, { 6, 4, 6, 4, 4 }, { 0, 4, 6, 0, 0 }, { 6, 6, 4, 6, 4 } })
    {
        const auto before = listed (0600u | (c.mask << 3u) | c.others, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, c.group }, { aclMask, c.mask }, { aclOthers, c.others } });
        auto copy = nolSig::platform::forAnotherGroup (before);

        EXPECT_EQ (copy.accessControlList, aclBlock ({ { aclOwner, 6 }, daemonRw, { aclOwningGroup, c.expectedGroup }, { aclMask, c.mask }, { aclOthers, c.expectedOthers } }))
            << "group " << c.group << ", others " << c.others << ", mask " << c.mask;
        EXPECT_EQ (octal (copy.permissions), octal (0600u | (c.mask << 3u) | c.expectedOthers));

        copy.group = users;
        EXPECT_TRUE (nolSig::platform::grantsNobodyMore (copy, before, { alice, { users } })) << "group " << c.group << ", others " << c.others;
    }
}

// A copy that can't have the list: the owning group gets no rights, others only what every named user and group
// had; nobody gains.
TEST (FileAccessRules, ACopyWithoutTheListGrantsNobodyMore)
{
    struct Case
    {
        const char* what;
        FileAccess before;
        std::uint32_t expected;
    };

    const std::vector<Case> cases {
        { "no list: unchanged", plain (0664), 0664 },
        { "a named user with rights", listed (0664, { { aclOwner, 6 }, daemonRw, { aclOwningGroup, 6 }, { aclMask, 6 }, { aclOthers, 4 } }), 0604 },
        { "a named user shut out", listed (0664, { { aclOwner, 6 }, daemonNone, { aclOwningGroup, 6 }, { aclMask, 6 }, { aclOthers, 4 } }), 0600 },
        { "a named group shut out", listed (0644, { { aclOwner, 6 }, { aclOwningGroup, 4 }, { aclNamedGroup, 0, audio }, { aclMask, 4 }, { aclOthers, 4 } }), 0600 },
    };

    for (const auto& c : cases)
    {
        const auto copy = nolSig::platform::withoutAccessControlList (c.before);
        EXPECT_EQ (octal (copy.permissions), octal (c.expected)) << c.what;
        EXPECT_TRUE (copy.accessControlList.isEmpty()) << c.what;
        EXPECT_TRUE (nolSig::platform::grantsNobodyMore (copy, c.before, { alice, { alicesOwn } })) << c.what;
    }
}
