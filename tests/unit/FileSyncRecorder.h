#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// What this test program flushes to the disk: the program defines fsync itself (passing every call on to the
// system), and while a recorder lives each call is reported to it with the path and kind of what was flushed.
class FileSyncRecorder
{
public:
    struct Sync
    {
        juce::String path;
        bool isFolder = false;
    };

    // onSync runs at each flush, before it is passed on: it sees the disk as it is at that moment.
    explicit FileSyncRecorder (std::function<void (const Sync&)> onSync = {});
    ~FileSyncRecorder();

    std::vector<Sync> getSyncs() const;

    // From now on a flush of a folder is recorded and then fails with this error (EIO: the disk gave up), without
    // reaching the system; 0 passes them on again.
    void failFolderSyncsWith (int error);

    // Records the flush; the error it is to fail with, or 0.
    int record (int fd);

private:
    std::function<void (const Sync&)> onSync;
    mutable std::mutex lock;
    std::vector<Sync> syncs;
    std::atomic<int> folderSyncError { 0 };

    JUCE_DECLARE_NON_COPYABLE (FileSyncRecorder)
};
