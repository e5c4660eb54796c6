#include "processor/platform/Platform.h"

#include <cerrno>
#include <thread>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nolSig::platform
{
juce::File getUserApplicationDataDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& dest)
{
    dest.reset();

    if (file.getFullPathName().isEmpty())
        return false;

#if JUCE_WINDOWS
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    return in.readIntoMemoryBlock (dest, (ssize_t) maxBytes + 1) <= maxBytes;
#else
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is checked on the open
    // descriptor, so the file cannot be swapped between the check and the read.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info
    {
    };
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (unsigned long long) info.st_size <= maxBytes;

    if (ok)
    {
        dest.setSize ((size_t) info.st_size + 1);
        size_t total = 0;

        // One byte more than the size, to notice a file that changed size since the check.
        while (total < dest.getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (dest.getData()) + total, dest.getSize() - total);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
            {
                ok = n == 0;
                break;
            }

            total += (size_t) n;
        }

        ok = ok && total == (size_t) info.st_size;
        dest.setSize (ok ? total : 0);
    }

    ::close (fd);
    return ok;
#endif
}

void yieldThread() noexcept
{
    std::this_thread::yield();
}
} // namespace nolSig::platform
