/*
 * Defines fchmod, fchown, fsetxattr and fremovexattr with C linkage, so every such call in the
 * test program lands here. Each call asks the FileAccessRefusal registered in an atomic pointer
 * whether to pass it on to the kernel, report success without acting, or fail with an errno. A
 * refusal registers itself on construction and clears the pointer on destruction, and a newer one
 * replaces an older one.
 */
#include "FileAccessRefusal.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
std::atomic<FileAccessRefusal*> activeRefusal { nullptr };

// The error the call fails with, FileAccessRefusal::ignored, or 0 where it is passed on.
int refusalOf (FileAccessRefusal::Calls call)
{
    const auto* refusal = activeRefusal.load();
    return refusal != nullptr ? refusal->errorFor (call) : 0;
}

template <typename PassOn>
int answer (FileAccessRefusal::Calls call, PassOn passOn)
{
    const auto error = refusalOf (call);

    if (error == 0)
        return passOn();

    // ignored reports success and leaves the file unchanged.
    if (error == FileAccessRefusal::ignored)
        return 0;

    // Follows the POSIX convention: errno is set and -1 is returned.
    errno = error;
    return -1;
}
} // namespace

// Every such call of this program, VORNA's own and the framework's, comes here.
extern "C" int fchmod (int fd, mode_t mode)
{
    // Goes through syscall because calling fchmod by name would come back to this definition.
    return answer (FileAccessRefusal::changeMode, [&] { return (int) ::syscall (SYS_fchmod, fd, mode); });
}

extern "C" int fchown (int fd, uid_t owner, gid_t group)
{
    return answer (FileAccessRefusal::changeGroup, [&] { return (int) ::syscall (SYS_fchown, fd, owner, group); });
}

extern "C" int fsetxattr (int fd, const char* name, const void* value, size_t size, int flags)
{
    return answer (FileAccessRefusal::setList, [&] { return (int) ::syscall (SYS_fsetxattr, fd, name, value, size, flags); });
}

extern "C" int fremovexattr (int fd, const char* name)
{
    return answer (FileAccessRefusal::removeList, [&] { return (int) ::syscall (SYS_fremovexattr, fd, name); });
}

FileAccessRefusal::FileAccessRefusal (int calls, int errorToGive)
    : refused (calls)
    , error (errorToGive)
{
    activeRefusal.store (this);
}

FileAccessRefusal::~FileAccessRefusal()
{
    activeRefusal.store (nullptr);
}

int FileAccessRefusal::errorFor (Calls call) const
{
    // A bit test on the Calls flags: with refused = changeMode|setList = 5, changeGroup (2) gives
    // 5&2 = 0, so that call is passed on.
    return (refused & call) != 0 ? error : 0;
}
