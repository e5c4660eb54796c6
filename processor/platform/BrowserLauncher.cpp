#include "processor/platform/BrowserLauncher.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nolSig::platform
{
namespace
{
constexpr const char* openerName = "xdg-open";

#if JUCE_LINUX || JUCE_BSD
// Runs in the forked children of a host that has other threads: async-signal-safe calls only.
[[noreturn]] void execDetached (const char* path, char* const* argv, int nullDevice, long maxFd)
{
    sigset_t none;
    sigemptyset (&none);
    sigprocmask (SIG_SETMASK, &none, nullptr);

    if (nullDevice >= 0)
    {
        dup2 (nullDevice, STDIN_FILENO);
        dup2 (nullDevice, STDOUT_FILENO);
        dup2 (nullDevice, STDERR_FILENO);
    }

    // The host's other descriptors (devices, pipes, sockets) are none of the browser's business.
#ifdef SYS_close_range
    if (syscall (SYS_close_range, STDERR_FILENO + 1, ~0U, 0) != 0)
#endif
        for (long fd = STDERR_FILENO + 1; fd < maxFd; ++fd)
            close ((int) fd);

    execv (path, argv);
    _exit (127);
}

bool launchDetached (const juce::String& opener, const juce::String& address)
{
    // Everything the children need is made before forking.
    const auto path = opener.toStdString(), argument = address.toStdString();
    const char* argvConst[] = { openerName, argument.c_str(), nullptr };
    const int nullDevice = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    const auto openMax = ::sysconf (_SC_OPEN_MAX);
    const long maxFd = openMax > 0 ? juce::jmin (openMax, 65536L) : 1024L;

    // Twice: the opener's parent ends at once, so the opener is handed to the system, which reaps it;
    // only that short-lived middle process is waited for here.
    const pid_t middle = ::fork();

    if (middle == 0)
    {
        if (::fork() == 0)
            execDetached (path.c_str(), const_cast<char* const*> (argvConst), nullDevice, maxFd);

        _exit (0);
    }

    if (nullDevice >= 0)
        ::close (nullDevice);

    if (middle < 0)
        return false;

    int status = 0;

    while (::waitpid (middle, &status, 0) < 0 && errno == EINTR)
    {
    }

    return true;
}
#endif
} // namespace

juce::String findBrowserOpener (const juce::String& searchPath)
{
    const auto path = searchPath.isNotEmpty() ? searchPath : juce::SystemStats::getEnvironmentVariable ("PATH", {});

    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        // Relative entries would depend on the host's working folder.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (openerName);

        if (candidate.existsAsFile() && candidate.hasReadAccess()
#if JUCE_LINUX || JUCE_BSD
            && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0
#endif
        )
            return candidate.getFullPathName();
    }

    return {};
}

bool openInDefaultBrowser (const juce::String& address)
{
    if (address.isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD
    const auto opener = findBrowserOpener();
    return opener.isNotEmpty() && launchDetached (opener, address);
#else
    return juce::URL (address).launchInDefaultBrowser();
#endif
}
} // namespace nolSig::platform
