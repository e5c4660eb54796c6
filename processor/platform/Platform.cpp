#include "processor/platform/Platform.h"

#include "processor/state/Utf8Text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nolSig::platform
{
namespace
{
#if ! JUCE_WINDOWS && ! JUCE_MAC
// Far above any real passwd entry; the buffer grows up to this while the lookup asks for more.
constexpr size_t maxPasswdBufferBytes = 1 << 20;

bool isSet (const char* value) noexcept
{
    return value != nullptr && *value != 0;
}

// This user's home from the password database, empty when it has none.
std::string passwdHome()
{
    const auto suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer (suggested > 0 ? (size_t) suggested : 16384);

    for (;;)
    {
        struct passwd entry
        {
        };
        struct passwd* found = nullptr;
        const auto error = ::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found);

        if (error == ERANGE && buffer.size() < maxPasswdBufferBytes)
        {
            buffer.resize (buffer.size() * 2);
            continue;
        }

        return error == 0 && found != nullptr && found->pw_dir != nullptr ? std::string (found->pw_dir) : std::string();
    }
}

// An absolute path of valid UTF-8 as a folder; nothing otherwise.
std::optional<juce::File> folderFromPath (const std::string& path)
{
    if (path.empty() || path.front() != '/' || ! text::isValidUtf8 (path.data(), path.size()))
        return std::nullopt;

    return juce::File (juce::String::fromUTF8 (path.data(), (int) path.size()));
}
#endif
} // namespace

std::optional<juce::File> getUserApplicationDataDirectory()
{
#if JUCE_WINDOWS || JUCE_MAC
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (folder.getFullPathName().isEmpty())
        return std::nullopt;

    return folder;
#else
    // The XDG base-directory rule: a relative XDG_CONFIG_HOME is invalid and ignored.
    const auto* configHome = std::getenv ("XDG_CONFIG_HOME");

    if (isSet (configHome) && configHome[0] == '/')
        return folderFromPath (configHome);

    const auto* home = std::getenv ("HOME");
    const auto base = isSet (home) ? std::string (home) : passwdHome();

    if (base.empty())
        return std::nullopt;

    return folderFromPath (base + (base.back() == '/' ? "" : "/") + ".config");
#endif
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
