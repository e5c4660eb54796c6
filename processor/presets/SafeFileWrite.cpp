#include "processor/presets/SafeFileWrite.h"

namespace nolSig::presets
{
namespace
{
constexpr size_t streamBufferBytes = 32768;
}

TemporaryWriteResult writeViaTemporaryFile (const juce::File& target, int temporaryFileFlags,
                                            const std::function<void (juce::OutputStream&)>& write)
{
    // Removes the temporary file on every way out unless it has replaced the target.
    juce::TemporaryFile temporary (target, temporaryFileFlags);

    {
        juce::FileOutputStream out (temporary.getFile(), streamBufferBytes);

        if (! out.openedOk())
            return TemporaryWriteResult::openFailed;

        write (out);
        out.flush();

        if (out.getStatus().failed())
            return TemporaryWriteResult::writeFailed;
    }

    return temporary.overwriteTargetFileWithTemporary() ? TemporaryWriteResult::ok
                                                        : TemporaryWriteResult::replaceFailed;
}

bool prepareParentFolder (const juce::File& target)
{
    const auto parent = target.getParentDirectory();

    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return false;

    return parent.hasWriteAccess();
}
} // namespace nolSig::presets
