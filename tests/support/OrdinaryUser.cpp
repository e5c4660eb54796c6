/*
 * Runs test bodies with an ordinary user's rights. If this program is not root, the body runs here
 * as the current user. As root, it forks, the child drops to "nobody" before running the body, and
 * the parent maps the child's exit status to the result. ScopedPassableHome widens the test HOME's
 * mode for its lifetime.
 */
#include "OrdinaryUser.h"

#include "TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vornaTest
{
std::optional<OrdinaryUser> ordinaryUser()
{
    if (::geteuid() != 0)
        return OrdinaryUser { ::geteuid(), ::getegid() };

    if (const auto* nobody = ::getpwnam ("nobody"); nobody != nullptr && nobody->pw_uid != 0)
        return OrdinaryUser { nobody->pw_uid, nobody->pw_gid };

    return std::nullopt;
}

namespace
{
std::vector<gid_t> currentGroups()
{
    // getgroups with 0 returns only the count; an error of -1 becomes 0 and gives an empty list,
    // and the second call's result trims the vector if fewer groups come back.
    std::vector<gid_t> groups ((size_t) std::max (0, ::getgroups (0, nullptr)));

    if (! groups.empty())
        groups.resize ((size_t) std::max (0, ::getgroups ((int) groups.size(), groups.data())));

    return groups;
}
} // namespace

std::optional<gid_t> groupBesidesOrdinaryUsers()
{
    if (::geteuid() == 0)
    {
        const auto* audio = ::getgrnam ("audio");
        const auto user = ordinaryUser();

        if (audio != nullptr && user.has_value() && audio->gr_gid != user->gid && audio->gr_gid != 0)
            return audio->gr_gid;

        return std::nullopt;
    }

    for (const auto group : currentGroups())
        if (group != ::getegid())
            return group;

    return std::nullopt;
}

int runAsOrdinaryUser (const std::function<int()>& body, const std::vector<gid_t>& supplementaryGroups)
{
    const auto user = ordinaryUser();

    if (! user.has_value())
        return -1;

    if (::geteuid() != 0)
    {
        const auto mine = currentGroups();

        for (const auto group : supplementaryGroups)
            if (std::find (mine.begin(), mine.end(), group) == mine.end())
                return -1;

        return body();
    }

    // Stdio buffers are flushed before the fork so output still pending is not written twice, once
    // by each process.
    std::fflush (nullptr);
    const auto child = ::fork();

    if (child < 0)
        return -1;

    if (child == 0)
    {
        // Groups first: once the user id is dropped, they can't be changed any more.
        if (::setgroups (supplementaryGroups.size(), supplementaryGroups.data()) != 0 || ::setgid (user->gid) != 0 || ::setuid (user->uid) != 0 || ::geteuid() == 0)
            ::_exit (255);

        const auto result = body();
        std::fflush (nullptr);
        ::_exit (result);
    }

    int status = 0;

    // A wait interrupted by a signal is retried; any other failure gives -1.
    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;

    // Exit status 255 is kept for a failed drop, so a body that returns 255 also reads back as -1.
    return WIFEXITED (status) && WEXITSTATUS (status) != 255 ? WEXITSTATUS (status) : -1;
}

ScopedPassableHome::ScopedPassableHome()
    : home (getTestHome())
{
    struct stat info
    {
    };

    // If stat fails, previous keeps its 0700 default, and the chmod below applies 0711; masking
    // with 07777 keeps the permission and special bits only.
    if (::stat (home.getFullPathName().toRawUTF8(), &info) == 0)
        previous = info.st_mode & 07777;

    ::chmod (home.getFullPathName().toRawUTF8(), previous | 0711);
}

ScopedPassableHome::~ScopedPassableHome()
{
    ::chmod (home.getFullPathName().toRawUTF8(), previous);
}
} // namespace vornaTest
