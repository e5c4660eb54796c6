#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// A file system that won't set who may use a file, as volumes without owners behave (exFAT through FUSE answers
// EPERM, fusefat ENOSYS): the program defines fchmod, fchown, fsetxattr and fremovexattr itself (passing every
// call on to the system), and while a refusal lives the calls it names fail with its error instead, or, given
// `ignored`, report success and change nothing (bindfs with --chown-ignore, --chmod-ignore).
class FileAccessRefusal
{
public:
    enum Calls
    {
        changeMode = 1,
        changeGroup = 2,
        setList = 4,
        removeList = 8,
        all = changeMode | changeGroup | setList | removeList
    };

    static constexpr int ignored = -1;

    FileAccessRefusal (int calls, int error);
    ~FileAccessRefusal();

    // The error the call is to fail with, `ignored`, or 0.
    int errorFor (Calls call) const;

private:
    int refused;
    int error;

    JUCE_DECLARE_NON_COPYABLE (FileAccessRefusal)
};
