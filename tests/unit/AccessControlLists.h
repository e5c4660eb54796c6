#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// Access-control lists as the system stores them in "system.posix_acl_access" (and a folder's default list in
// "system.posix_acl_default"): a version, then for each entry its tag, rights and id, all little-endian.
namespace vornaTest
{
struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t rights;
    std::uint32_t id = 0xffffffff;
};

constexpr std::uint16_t aclOwner = 0x01, aclNamedUser = 0x02, aclOwningGroup = 0x04, aclNamedGroup = 0x08, aclMask = 0x10, aclOthers = 0x20;
constexpr const char* aclAttribute = "system.posix_acl_access";
constexpr const char* defaultAclAttribute = "system.posix_acl_default";

// The stored form of the entries (which must be in the system's order: by tag, then id); empty for none.
std::string aclBlob (const std::vector<AclEntry>& entries);

juce::MemoryBlock aclBlock (const std::vector<AclEntry>& entries);

// The file's own list as stored; empty when it has none.
std::string aclOf (const juce::File& file);
} // namespace vornaTest
