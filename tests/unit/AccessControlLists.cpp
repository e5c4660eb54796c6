/*
 * Builds the stored form of access-control lists for tests to write as extended attributes, and
 * reads a file's stored list back for comparison.
 */
#include "AccessControlLists.h"

#include <sys/xattr.h>

namespace vornaTest
{
std::string aclBlob (const std::vector<AclEntry>& entries)
{
    std::string blob;
    // Appends `value` low byte first; put (2, 4) adds the bytes 02 00 00 00.
    const auto put = [&blob] (std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            blob += (char) ((value >> (8 * i)) & 0xff);
    };

    // No entries means no version header either.
    if (entries.empty())
        return blob;

    put (2, 4);

    for (const auto& entry : entries)
    {
        put (entry.tag, 2);
        put (entry.rights, 2);
        put (entry.id, 4);
    }

    return blob;
}

juce::MemoryBlock aclBlock (const std::vector<AclEntry>& entries)
{
    const auto blob = aclBlob (entries);
    return { blob.data(), blob.size() };
}

std::string aclOf (const juce::File& file)
{
    char buffer[1024] {};
    // The link's own attribute is read, not its target's; a missing list or a read failure (size
    // -1) gives an empty string.
    const auto size = ::lgetxattr (file.getFullPathName().toRawUTF8(), aclAttribute, buffer, sizeof (buffer));
    return size > 0 ? std::string (buffer, (size_t) size) : std::string();
}
} // namespace vornaTest
