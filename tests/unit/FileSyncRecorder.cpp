/*
 * Defines fsync with C linkage so every flush in the test program lands here. While a
 * FileSyncRecorder is registered in the atomic pointer, each flush is recorded with the path from
 * /proc/self/fd and whether it is a folder. A recorded folder flush can be made to fail with a
 * chosen errno; every other flush goes to the kernel through syscall.
 */
#include "FileSyncRecorder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<FileSyncRecorder*> activeRecorder { nullptr };
}

// Every fsync of this program, VORNA's own and the framework's, comes here.
extern "C" int fsync (int fd)
{
    if (auto* recorder = activeRecorder.load())
    {
        if (const auto error = recorder->record (fd); error != 0)
        {
            errno = error;
            return -1;
        }
    }

    return (int) ::syscall (SYS_fsync, fd);
}

FileSyncRecorder::FileSyncRecorder (std::function<void (const Sync&)> callback)
    : onSync (std::move (callback))
{
    activeRecorder.store (this);
}

FileSyncRecorder::~FileSyncRecorder()
{
    activeRecorder.store (nullptr);
}

std::vector<FileSyncRecorder::Sync> FileSyncRecorder::getSyncs() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return syncs;
}

void FileSyncRecorder::failFolderSyncsWith (int error)
{
    folderSyncError.store (error);
}

int FileSyncRecorder::record (int fd)
{
    char path[PATH_MAX] {};
    // readlink does not add a terminating zero, so the returned length bounds the string; on
    // failure it returns -1 and the path stays empty.
    const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
    struct stat info
    {
    };

    const Sync sync { length > 0 ? juce::String::fromUTF8 (path, (int) length) : juce::String(), ::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode) };

    // The callback runs outside the lock and before the real flush.
    if (onSync)
        onSync (sync);

    const std::lock_guard<std::mutex> guard (lock);
    syncs.push_back (sync);
    // Flushes of files never fail here; folder flushes get whatever error failFolderSyncsWith last
    // stored.
    return sync.isFolder ? folderSyncError.load() : 0;
}
