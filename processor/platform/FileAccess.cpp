#include "processor/platform/FileAccess.h"

#include <algorithm>
#include <vector>

namespace nolSig::platform
{
namespace
{
// The stored list is a 4-byte version (2) followed by 8-byte entries (16-bit tag, 16-bit rights, 32-bit id),
// all little-endian.
constexpr size_t headerBytes = 4;
constexpr size_t entryBytes = 8;
constexpr std::uint32_t listVersion = 2;

enum Tag : std::uint32_t
{
    ownerTag = 0x01,
    namedUserTag = 0x02,
    owningGroupTag = 0x04,
    namedGroupTag = 0x08,
    maskTag = 0x10,
    othersTag = 0x20
};

constexpr std::uint32_t allRights = 7;

struct ListEntry
{
    std::uint32_t tag = 0;
    std::uint32_t rights = 0;
    std::uint32_t id = 0;
};

std::uint32_t littleEndian (const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;

    for (int i = count; --i >= 0;)
        value = (value << 8) | bytes[i];

    return value;
}

bool isStoredList (const juce::MemoryBlock& list)
{
    return list.getSize() > headerBytes && (list.getSize() - headerBytes) % entryBytes == 0 && littleEndian (static_cast<const unsigned char*> (list.getData()), 4) == listVersion;
}

// Nothing for no list, and for one not in the stored form.
std::vector<ListEntry> entriesOf (const juce::MemoryBlock& list)
{
    std::vector<ListEntry> entries;

    if (! isStoredList (list))
        return entries;

    const auto* bytes = static_cast<const unsigned char*> (list.getData());

    for (size_t at = headerBytes; at + entryBytes <= list.getSize(); at += entryBytes)
        entries.push_back ({ littleEndian (bytes + at, 2), littleEndian (bytes + at + 2, 2) & allRights, littleEndian (bytes + at + 4, 4) });

    return entries;
}

void setRightsOf (juce::MemoryBlock& list, std::uint32_t tag, std::uint32_t rights)
{
    auto* bytes = static_cast<unsigned char*> (list.getData());

    for (size_t at = headerBytes; at + entryBytes <= list.getSize(); at += entryBytes)
    {
        if (littleEndian (bytes + at, 2) == tag)
        {
            bytes[at + 2] = (unsigned char) rights;
            bytes[at + 3] = 0;
        }
    }
}

std::uint32_t rightsOf (const std::vector<ListEntry>& entries, std::uint32_t tag, std::uint32_t otherwise)
{
    for (const auto& entry : entries)
        if (entry.tag == tag)
            return entry.rights;

    return otherwise;
}

struct Grant
{
    std::uint32_t id = 0;
    std::uint32_t rights = 0;
};

// Who gets which rights: the owner, the users a list names, the groups (the owning group first) and everyone
// else; the rights of named users and of groups already limited by the list's mask.
struct Grants
{
    std::uint32_t owner = 0;
    std::uint32_t ownerRights = 0;
    std::uint32_t othersRights = 0;
    std::vector<Grant> users;
    std::vector<Grant> groups;
};

Grants grantsOf (const FileAccess& access)
{
    Grants grants { access.owner, (access.permissions >> 6) & allRights, access.permissions & allRights, {}, {} };
    const auto entries = entriesOf (access.accessControlList);

    if (entries.empty())
    {
        grants.groups.push_back ({ access.group, (access.permissions >> 3) & allRights });
        return grants;
    }

    const auto mask = rightsOf (entries, maskTag, allRights);
    grants.ownerRights = rightsOf (entries, ownerTag, 0);
    grants.othersRights = rightsOf (entries, othersTag, 0);
    grants.groups.push_back ({ access.group, rightsOf (entries, owningGroupTag, 0) & mask });

    for (const auto& entry : entries)
    {
        if (entry.tag == namedUserTag)
            grants.users.push_back ({ entry.id, entry.rights & mask });
        else if (entry.tag == namedGroupTag)
            grants.groups.push_back ({ entry.id, entry.rights & mask });
    }

    return grants;
}

const Grant* find (const std::vector<Grant>& grants, std::uint32_t id)
{
    const auto found = std::find_if (grants.begin(), grants.end(), [id] (const Grant& g) { return g.id == id; });
    return found != grants.end() ? &*found : nullptr;
}

bool within (std::uint32_t rights, std::uint32_t limit) { return (rights & ~limit) == 0; }

// What the system gives the user: the owner's rights, a named user's, those of every listed group they are in
// together, or else the others'.
std::uint32_t rightsOf (const Grants& grants, const FileUser& user)
{
    if (user.user == grants.owner)
        return grants.ownerRights;

    if (const auto* named = find (grants.users, user.user))
        return named->rights;

    bool member = false;
    std::uint32_t rights = 0;

    for (const auto& group : grants.groups)
    {
        if (std::find (user.groups.begin(), user.groups.end(), group.id) != user.groups.end())
        {
            member = true;
            rights |= group.rights;
        }
    }

    return member ? rights : grants.othersRights;
}
} // namespace

FileAccess forAnotherGroup (FileAccess access)
{
    const auto entries = entriesOf (access.accessControlList);

    if (entries.empty())
    {
        const auto shared = (access.permissions >> 3) & access.permissions & allRights;
        access.permissions = (access.permissions & 0700) | (shared << 3) | shared;
        return access;
    }

    const auto owningGroup = rightsOf (entries, owningGroupTag, 0);
    const auto others = rightsOf (entries, othersTag, 0);
    const auto mask = rightsOf (entries, maskTag, allRights);
    const auto groupRights = owningGroup & others;
    const auto othersRights = others & owningGroup & mask;

    setRightsOf (access.accessControlList, owningGroupTag, groupRights);
    setRightsOf (access.accessControlList, othersTag, othersRights);

    // The mode's group bits are the list's mask where it has one, else the owning group's entry.
    const auto groupBits = rightsOf (entries, maskTag, groupRights);
    access.permissions = (access.permissions & 0700) | (groupBits << 3) | othersRights;
    return access;
}

FileAccess withoutAccessControlList (FileAccess access)
{
    if (access.accessControlList.isEmpty())
        return access;

    const auto grants = grantsOf (access);
    auto others = grants.othersRights;

    for (const auto& user : grants.users)
        others &= user.rights;

    // The owning group keeps its place (with no rights); a named group's members become others.
    for (size_t i = 1; i < grants.groups.size(); ++i)
        others &= grants.groups[i].rights;

    access.permissions = (grants.ownerRights << 6) | others;
    access.accessControlList.reset();
    return access;
}

bool grantsNobodyMore (const FileAccess& now, const FileAccess& before, const FileUser& writer)
{
    const auto after = grantsOf (now);
    const auto earlier = grantsOf (before);

    if (! within (rightsOf (after, writer), rightsOf (earlier, writer)))
        return false;

    // What a user that neither the owner nor a named user is has at least before (whatever groups they are in),
    // and at most now.
    auto leastUnnamedBefore = earlier.othersRights;
    auto mostUnnamedNow = after.othersRights;

    for (const auto& group : earlier.groups)
        leastUnnamedBefore &= group.rights;

    for (const auto& group : after.groups)
        mostUnnamedNow |= group.rights;

    const auto rightsBefore = [&] (std::uint32_t user) {
        if (user == earlier.owner)
            return earlier.ownerRights;

        const auto* named = find (earlier.users, user);
        return named != nullptr ? named->rights : leastUnnamedBefore;
    };

    const auto rightsNow = [&] (std::uint32_t user) {
        if (user == after.owner)
            return after.ownerRights;

        const auto* named = find (after.users, user);
        return named != nullptr ? named->rights : mostUnnamedNow;
    };

    // Each user either file singles out: the two owners and the named users.
    std::vector<std::uint32_t> singledOut { after.owner, earlier.owner };

    for (const auto* users : { &after.users, &earlier.users })
        for (const auto& user : *users)
            singledOut.push_back (user.id);

    for (const auto user : singledOut)
        if (user != writer.user && ! within (rightsNow (user), rightsBefore (user)))
            return false;

    // Everyone else: a member of a group listed now had at least that group's rights before where it was listed
    // then too, else only what any unnamed user had.
    for (const auto& group : after.groups)
    {
        const auto* then = find (earlier.groups, group.id);

        if (! within (group.rights, then != nullptr ? then->rights : leastUnnamedBefore))
            return false;
    }

    // Someone in none of the groups listed now gets the others' rights; before they had those, or the rights of a
    // group listed then but not now that they may be in.
    auto leastOthersBefore = earlier.othersRights;

    for (const auto& group : earlier.groups)
        if (find (after.groups, group.id) == nullptr)
            leastOthersBefore &= group.rights;

    return within (after.othersRights, leastOthersBefore);
}
} // namespace nolSig::platform
