#pragma once

#include <juce_core/juce_core.h>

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

    void record (int fd);

private:
    std::function<void (const Sync&)> onSync;
    mutable std::mutex lock;
    std::vector<Sync> syncs;

    JUCE_DECLARE_NON_COPYABLE (FileSyncRecorder)
};
