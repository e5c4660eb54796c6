#pragma once

#include "processor/platform/FileAccess.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

// Folder entries as the file system holds them, without following a symbolic link at the end of a path: what
// the preset folders need to stay inside their own tree when users put links, folders or devices into them.
namespace nolSig::platform
{
enum class EntryKind
{
    missing,
    regularFile,
    directory,
    symbolicLink,
    other // a device, FIFO or socket, or an entry that can't be examined
};

// What the path itself is; a symbolic link is reported as one, never as what it points to.
EntryKind getEntryKind (const juce::File& path);

// What the path leads to, links followed (a dangling link is missing).
EntryKind getTargetKind (const juce::File& path);

// A folder's identity on disk (device and inode), links followed; the same folder reached by two paths has one.
struct EntryIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator<(const EntryIdentity& other) const noexcept
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

bool getEntryIdentity (const juce::File& path, EntryIdentity& identity);

// The path with every symbolic link resolved; unset when it can't be resolved or is not UTF-8.
juce::File getRealPath (const juce::File& path);

// True when inner is folder itself or lies below it; both are compared as real paths.
bool isRealPathInside (const juce::File& inner, const juce::File& folder);

// Calls visit for each entry of the folder except "." and "..", with its kind as getEntryKind gives it, until
// visit returns false. Names that are not UTF-8 are left out (the framework's path functions can't handle
// them). False when the folder can't be read.
bool forEachFolderEntry (const juce::File& folder, const std::function<bool (const juce::String& name, EntryKind kind)>& visit);

// The modification time of the entry itself (a link's own time, not its target's).
juce::Time getEntryModificationTime (const juce::File& path);

enum class NewFileResult
{
    written,
    notCreated, // exists already, or the folder refuses it
    notWritten  // created but not completely written; removed again
};

// The access of a regular file (the path itself, never what a link points to); nothing for anything else.
std::optional<FileAccess> getFileAccess (const juce::File& path);

// The access a new file gets in the probe's folder when made the way other programs make one (mode 0666,
// narrowed by the umask, or by the folder's default access-control list where it has one): learnt by creating
// the probe, empty, and removing it again. Nothing when the probe can't be created (it exists, or the folder
// refuses it).
std::optional<FileAccess> getNewFileAccess (const juce::File& probe);

// Creates a new file (never an existing one, never through a symbolic link) holding exactly the given bytes,
// flushed to the disk. It is created with the access given as far as the creation mode, the umask and the
// folder's default list allow (for a group it can't keep, see forAnotherGroup), and only where, as created, it
// grants nobody more than that access; else with less, in the end with its owner's rights alone. Then it takes
// over the access: the group where this process may set it, then the permission bits and the access-control list
// (none when the original had none). Where the file system refuses or ignores any of that (volumes without
// owners: FAT, exFAT; sftp servers that refuse setstat), the file is kept only when, as it stands, it grants
// nobody more than the access given, the writer's own groups counted (see grantsNobodyMore).
NewFileResult writeNewFile (const juce::File& file, const void* data, size_t size, const FileAccess& access);

// Renames from over to in one step, without retrying; a link at to is replaced, not followed.
bool renameReplacing (const juce::File& from, const juce::File& to);

// Flushes the folder's entries to the disk, so that a rename into it survives a power cut. False only when the
// flush itself fails; true as well where the file system has nothing to flush for folders, and where the folder
// can't be opened for it (one the user may write into but not read): nothing more can be done there.
bool flushFolder (const juce::File& folder);

// Removes a regular file; anything else (a folder, a link, a device) is left alone and gives false.
bool removeRegularFile (const juce::File& file);
} // namespace nolSig::platform
