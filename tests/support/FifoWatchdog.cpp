/*
 * Guards code that might block while opening a FIFO. The constructor makes the FIFO, and the
 * destructor removes it only if this object made it. returnsPromptly runs the code on the calling
 * thread while a watcher thread waits out the timeout and then keeps opening the write end until
 * the code finishes.
 */
#include "FifoWatchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vornaTest
{
FifoWatchdog::FifoWatchdog (std::string fifoPath)
    : path (std::move (fifoPath))
{
    // If the path already exists, mkfifo fails and created stays false, so the destructor leaves
    // that file alone.
    created = ::mkfifo (path.c_str(), 0600) == 0;
}

FifoWatchdog::~FifoWatchdog()
{
    if (created)
        ::unlink (path.c_str());
}

bool FifoWatchdog::returnsPromptly (const std::function<void()>& code, int timeoutMilliseconds)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> rescued { false };

    std::thread watcher ([&] {
        std::unique_lock<std::mutex> lock (mutex);

        if (finished.wait_for (lock, std::chrono::milliseconds (timeoutMilliseconds), [&] { return done; }))
            return;

        rescued = true;

        // A non-blocking open for writing succeeds only while a reader waits; closing it at once gives that
        // reader an end of file.
        while (! done)
        {
            // The lock is released around each open and sleep, so the calling thread can set done
            // in the meantime.
            lock.unlock();

            if (const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                ::close (fd);

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            lock.lock();
        }
    });

    code();

    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }

    finished.notify_all();
    watcher.join();
    return ! rescued;
}
} // namespace vornaTest
