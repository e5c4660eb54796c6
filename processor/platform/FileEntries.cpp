#include "processor/platform/FileEntries.h"

#include "processor/state/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace nolSig::platform
{
namespace
{
bool isTextPath (const char* bytes)
{
    return bytes != nullptr && text::isValidUtf8 (bytes, std::strlen (bytes));
}

#if ! JUCE_WINDOWS
EntryKind kindOf (mode_t mode)
{
    if (S_ISREG (mode))
        return EntryKind::regularFile;

    if (S_ISDIR (mode))
        return EntryKind::directory;

    if (S_ISLNK (mode))
        return EntryKind::symbolicLink;

    return EntryKind::other;
}

EntryKind statKind (const juce::File& path, bool followLinks)
{
    if (path.getFullPathName().isEmpty())
        return EntryKind::missing;

    struct stat info
    {
    };
    const auto* name = path.getFullPathName().toRawUTF8();

    if ((followLinks ? ::stat (name, &info) : ::lstat (name, &info)) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::missing : EntryKind::other;

    return kindOf (info.st_mode);
}

constexpr const char* accessControlListAttribute = "system.posix_acl_access";

// A file's list, read by `get` (lgetxattr for a path's own, never a link's target; fgetxattr for an open file);
// empty when it has none or the file system keeps none.
template <typename Source, typename Get>
juce::MemoryBlock readAccessControlList (Source source, Get get)
{
    // The list may change between asking for its size and reading it.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto size = get (source, accessControlListAttribute, nullptr, 0);

        if (size <= 0)
            return {};

        juce::MemoryBlock list ((size_t) size);
        const auto read = get (source, accessControlListAttribute, list.getData(), list.getSize());

        if (read >= 0)
        {
            list.setSize ((size_t) read);
            return list;
        }

        if (errno != ERANGE)
            return {};
    }

    return {};
}

std::optional<FileAccess> accessOfOpenFile (int fd)
{
    struct stat info
    {
    };

    if (::fstat (fd, &info) != 0)
        return std::nullopt;

    return FileAccess { (std::uint32_t) (info.st_mode & 0777), (std::uint32_t) info.st_uid, (std::uint32_t) info.st_gid,
                        readAccessControlList (fd, ::fgetxattr) };
}

// This process's user and groups: the writer of every file it makes.
FileUser currentUser()
{
    FileUser writer { static_cast<std::uint32_t> (::geteuid()), { static_cast<std::uint32_t> (::getegid()) } };
    std::vector<gid_t> groups ((size_t) std::max (0, ::getgroups (0, nullptr)));
    const auto count = groups.empty() ? 0 : ::getgroups ((int) groups.size(), groups.data());

    for (int i = 0; i < count; ++i)
        writer.groups.push_back ((std::uint32_t) groups[(size_t) i]);

    return writer;
}

// The bits and the list as asked for (the group is seen to separately).
bool tookOver (const FileAccess& asItStands, const FileAccess& wanted)
{
    return asItStands.permissions == wanted.permissions && asItStands.accessControlList == wanted.accessControlList;
}

// The group a new file in the folder gets on most file systems: the folder's where it hands it on (set-group-ID),
// else this process's.
std::uint32_t groupOfNewFileIn (const juce::File& folder)
{
    struct stat info
    {
    };

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_ISGID) != 0)
        return (std::uint32_t) info.st_gid;

    return static_cast<std::uint32_t> (::getegid());
}

// Creates the file, empty, with the access it is to end with as far as the mode it is created with allows (the
// umask and the folder's default list narrow it further): volumes that honour only that mode (sftp servers that
// refuse setstat, bindfs denying chmod) keep it. Nothing is written until the file as created grants nobody more
// than `access`; one that would is removed again, still empty, and made anew with less, in the end with the
// owner's rights alone.
int createFileFor (const juce::String& path, const FileAccess& access, const FileUser& writer)
{
    const auto* name = path.toRawUTF8();
    const auto create = [name] (std::uint32_t mode) { return ::open (name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (mode_t) (mode & 0777)); };
    const auto discard = [name] (int fd) {
        ::close (fd);
        ::unlink (name);
    };

    // The group a copy can't keep gets no more than others had (see forAnotherGroup).
    const auto accessFor = [&access] (std::uint32_t group) { return group == access.group ? access : forAnotherGroup (access); };
    const auto modeFor = [&accessFor] (std::uint32_t group) { return accessFor (group).permissions; };

    auto group = groupOfNewFileIn (juce::File (path).getParentDirectory());
    auto fd = create (modeFor (group));

    if (fd < 0)
        return -1;

    auto created = accessOfOpenFile (fd);

    // Network and FUSE volumes choose the group themselves: made again for the group the file got.
    if (created.has_value() && created->group != group)
    {
        discard (fd);
        group = created->group;

        if ((fd = create (modeFor (group))) < 0)
            return -1;

        created = accessOfOpenFile (fd);
    }

    if (created.has_value() && grantsNobodyMore (*created, access, writer))
        return fd;

    // A default list in the folder may name users the replaced file's list did not: without the mask's rights.
    const auto withoutList = withoutAccessControlList (accessFor (group)).permissions;

    if (withoutList != modeFor (group))
    {
        discard (fd);

        if ((fd = create (withoutList)) < 0)
            return -1;

        created = accessOfOpenFile (fd);

        if (created.has_value() && grantsNobodyMore (*created, access, writer))
            return fd;
    }

    discard (fd);
    return create (access.permissions & 0700);
}

// The group first, then the bits, then the list: setting a list sets the mode's group bits to its mask, and
// removing one leaves the mode as it is.
bool takeOverAccess (int fd, const FileAccess& access, const FileUser& writer)
{
    const auto groupOf = [fd] {
        struct stat info
        {
        };

        return ::fstat (fd, &info) == 0 ? (std::int64_t) info.st_gid : (std::int64_t) -1;
    };

    // A group this process may not give the file: the group it has instead must not gain the old group's rights.
    // Some volumes ignore the change without an error: the group counts as kept only where the file has it.
    const bool groupKept = groupOf() == (std::int64_t) access.group || (::fchown (fd, (uid_t) -1, (gid_t) access.group) == 0 && groupOf() == (std::int64_t) access.group);
    const auto wanted = groupKept ? access : forAnotherGroup (access);

    bool refused = ::fchmod (fd, (mode_t) wanted.permissions) != 0;

    if (wanted.accessControlList.isEmpty())
    {
        // A list inherited from the folder's default list would give rights the original did not. File systems
        // without lists have nothing to remove.
        if (::fremovexattr (fd, accessControlListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
            refused = true;
    }
    else if (::fsetxattr (fd, accessControlListAttribute, wanted.accessControlList.getData(), wanted.accessControlList.getSize(), 0) != 0)
    {
        // Without its list the group bits (the list's mask) would open the file to the owning group.
        refused = true;
        ::fchmod (fd, (mode_t) withoutAccessControlList (wanted).permissions);
    }

    const auto asItStands = accessOfOpenFile (fd);

    if (! asItStands.has_value())
        return false;

    // Volumes without owners (FAT, exFAT through FUSE) refuse to change what they give every file anyway, and
    // some ignore a change without an error: the file will do as long as nobody gets more from it than from the
    // original.
    return (! refused && tookOver (*asItStands, wanted)) || grantsNobodyMore (*asItStands, access, writer);
}
#endif
} // namespace

#if ! JUCE_WINDOWS
EntryKind getEntryKind (const juce::File& path)
{
    return statKind (path, false);
}

EntryKind getTargetKind (const juce::File& path) { return statKind (path, true); }

bool getEntryIdentity (const juce::File& path, EntryIdentity& identity)
{
    struct stat info
    {
    };

    if (path.getFullPathName().isEmpty() || ::stat (path.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    identity = { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
    return true;
}

juce::File getRealPath (const juce::File& path)
{
    if (path.getFullPathName().isEmpty())
        return {};

    char resolved[PATH_MAX] {};

    if (::realpath (path.getFullPathName().toRawUTF8(), resolved) == nullptr || ! isTextPath (resolved))
        return {};

    return juce::File (juce::String::fromUTF8 (resolved));
}

bool forEachFolderEntry (const juce::File& folder, const std::function<bool (const juce::String&, EntryKind)>& visit)
{
    auto* dir = folder.getFullPathName().isEmpty() ? nullptr : ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return false;

    const int dirFd = ::dirfd (dir);

    while (const auto* entry = ::readdir (dir))
    {
        const char* name = entry->d_name;

        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0 || ! isTextPath (name))
            continue;

        EntryKind kind = EntryKind::other;

        switch (entry->d_type)
        {
            case DT_REG:
                kind = EntryKind::regularFile;
                break;
            case DT_DIR:
                kind = EntryKind::directory;
                break;
            case DT_LNK:
                kind = EntryKind::symbolicLink;
                break;
            case DT_UNKNOWN:
            {
                // Some file systems don't fill in the type.
                struct stat info
                {
                };

                if (::fstatat (dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                    kind = kindOf (info.st_mode);

                break;
            }
            default:
                break;
        }

        if (! visit (juce::String::fromUTF8 (name), kind))
            break;
    }

    ::closedir (dir);
    return true;
}

juce::Time getEntryModificationTime (const juce::File& path)
{
    struct stat info
    {
    };

    if (path.getFullPathName().isEmpty() || ::lstat (path.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    return juce::Time ((juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) info.st_mtim.tv_nsec / 1000000);
}

std::optional<FileAccess> getFileAccess (const juce::File& path)
{
    struct stat info
    {
    };

    const auto* name = path.getFullPathName().toRawUTF8();

    if (path.getFullPathName().isEmpty() || ::lstat (name, &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;

    return FileAccess { (std::uint32_t) (info.st_mode & 0777), (std::uint32_t) info.st_uid, (std::uint32_t) info.st_gid,
                        readAccessControlList (name, ::lgetxattr) };
}

std::optional<FileAccess> getNewFileAccess (const juce::File& probe)
{
    const auto path = probe.getFullPathName();

    // The kernel applies the umask or the folder's default list itself; reading the umask would mean changing
    // it for every thread of the host.
    const int fd = path.isEmpty() ? -1 : ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

    if (fd < 0)
        return std::nullopt;

    auto access = accessOfOpenFile (fd);
    ::close (fd);
    ::unlink (path.toRawUTF8());
    return access;
}

NewFileResult writeNewFile (const juce::File& file, const void* data, size_t size, const FileAccess& access)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return NewFileResult::notCreated;

    const auto writer = currentUser();
    const int fd = createFileFor (path, access, writer);

    if (fd < 0)
        return NewFileResult::notCreated;

    const auto* bytes = static_cast<const char*> (data);
    size_t written = 0;
    bool ok = true;

    while (ok && written < size)
    {
        const auto n = ::write (fd, bytes + written, size - written);

        if (n < 0 && errno == EINTR)
            continue;

        ok = n > 0;
        written += ok ? (size_t) n : 0;
    }

    ok = ok && takeOverAccess (fd, access, writer);
    ok = ok && ::fsync (fd) == 0;
    ok = ::close (fd) == 0 && ok;

    if (ok)
        return NewFileResult::written;

    ::unlink (path.toRawUTF8());
    return NewFileResult::notWritten;
}

bool renameReplacing (const juce::File& from, const juce::File& to)
{
    return from.getFullPathName().isNotEmpty() && to.getFullPathName().isNotEmpty() && ::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

bool flushFolder (const juce::File& folder)
{
    const int fd = folder.getFullPathName().isEmpty() ? -1 : ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    // Flushing needs the folder open, and a folder the user may write into but not read (0300) can't be: the
    // rename is done, and there is nothing more to do about it.
    if (fd < 0)
        return true;

    // EINVAL: a file system that can't flush folders (nothing to wait for there).
    const bool flushed = ::fsync (fd) == 0 || errno == EINVAL;
    ::close (fd);
    return flushed;
}

bool removeRegularFile (const juce::File& file)
{
    // unlink never follows a link; the check keeps it to regular files.
    return getEntryKind (file) == EntryKind::regularFile && ::unlink (file.getFullPathName().toRawUTF8()) == 0;
}
#else
// Windows: no symbolic links are expected below the preset folders; the framework's calls suffice.
EntryKind getEntryKind (const juce::File& path) { return getTargetKind (path); }

EntryKind getTargetKind (const juce::File& path)
{
    if (path.getFullPathName().isEmpty() || ! path.exists())
        return EntryKind::missing;

    return path.isDirectory() ? EntryKind::directory : EntryKind::regularFile;
}

bool getEntryIdentity (const juce::File& path, EntryIdentity& identity)
{
    if (! path.exists())
        return false;

    identity = { 0, (std::uint64_t) path.getFullPathName().toLowerCase().hashCode64() };
    return true;
}

juce::File getRealPath (const juce::File& path) { return path.exists() ? path.getLinkedTarget() : juce::File(); }

bool forEachFolderEntry (const juce::File& folder, const std::function<bool (const juce::String&, EntryKind)>& visit)
{
    if (! folder.isDirectory())
        return false;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (! visit (entry.getFile().getFileName(), entry.isDirectory() ? EntryKind::directory : EntryKind::regularFile))
            break;

    return true;
}

juce::Time getEntryModificationTime (const juce::File& path) { return path.getLastModificationTime(); }

std::optional<FileAccess> getFileAccess (const juce::File&) { return std::nullopt; }

// Files there take their folder's access; there is nothing to learn or set.
std::optional<FileAccess> getNewFileAccess (const juce::File&) { return FileAccess {}; }

NewFileResult writeNewFile (const juce::File& file, const void* data, size_t size, const FileAccess&)
{
    if (file.getFullPathName().isEmpty() || file.exists())
        return NewFileResult::notCreated;

    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return NewFileResult::notCreated;

    out.write (data, size);
    out.flush();

    if (out.getStatus().wasOk())
        return NewFileResult::written;

    file.deleteFile();
    return NewFileResult::notWritten;
}

bool renameReplacing (const juce::File& from, const juce::File& to) { return from.replaceFileIn (to); }

bool flushFolder (const juce::File&) { return true; }

bool removeRegularFile (const juce::File& file) { return file.existsAsFile() && file.deleteFile(); }
#endif

bool isRealPathInside (const juce::File& inner, const juce::File& folder)
{
    const auto realInner = getRealPath (inner);
    const auto realFolder = getRealPath (folder);

    return realInner != juce::File() && realFolder != juce::File() && (realInner == realFolder || realInner.isAChildOf (realFolder));
}
} // namespace nolSig::platform
