#include "FileAccessRefusal.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
std::atomic<FileAccessRefusal*> activeRefusal { nullptr };

bool refuse (FileAccessRefusal::Calls call)
{
    const auto* refusal = activeRefusal.load();
    const auto error = refusal != nullptr ? refusal->errorFor (call) : 0;

    if (error == 0)
        return false;

    errno = error;
    return true;
}
} // namespace

// Every such call of this program, VORNA's own and the framework's, comes here.
extern "C" int fchmod (int fd, mode_t mode)
{
    return refuse (FileAccessRefusal::changeMode) ? -1 : (int) ::syscall (SYS_fchmod, fd, mode);
}

extern "C" int fchown (int fd, uid_t owner, gid_t group)
{
    return refuse (FileAccessRefusal::changeGroup) ? -1 : (int) ::syscall (SYS_fchown, fd, owner, group);
}

extern "C" int fsetxattr (int fd, const char* name, const void* value, size_t size, int flags)
{
    return refuse (FileAccessRefusal::setList) ? -1 : (int) ::syscall (SYS_fsetxattr, fd, name, value, size, flags);
}

extern "C" int fremovexattr (int fd, const char* name)
{
    return refuse (FileAccessRefusal::removeList) ? -1 : (int) ::syscall (SYS_fremovexattr, fd, name);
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
    return (refused & call) != 0 ? error : 0;
}
