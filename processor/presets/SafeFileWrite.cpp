#include "processor/presets/SafeFileWrite.h"

#include "processor/platform/FileEntries.h"

#include <cstring>

namespace nolSig::presets
{
namespace
{
constexpr const char* temporaryMarker = "-tmp-";
constexpr int hexDigits = 8;
constexpr int attemptsForAFreeName = 4;

bool isLowerHex (const juce::String& s)
{
    return s.length() == hexDigits && s.containsOnly ("0123456789abcdef");
}

juce::String randomHex()
{
    return juce::String::toHexString ((juce::int64) (juce::uint32) juce::Random::getSystemRandom().nextInt()).paddedLeft ('0', hexDigits);
}

bool replaceable (const juce::File& target)
{
    const auto kind = platform::getEntryKind (target);
    return kind == platform::EntryKind::missing || kind == platform::EntryKind::regularFile;
}
} // namespace

juce::File temporaryFileFor (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + temporaryMarker + randomHex());
}

juce::String targetOfTemporaryFileName (const juce::String& name)
{
    const auto markerLength = (int) std::strlen (temporaryMarker);
    const auto markerStart = name.length() - markerLength - hexDigits;

    if (! name.startsWithChar ('.') || markerStart < 2 || name.substring (markerStart, markerStart + markerLength) != temporaryMarker || ! isLowerHex (name.substring (markerStart + markerLength)))
        return {};

    return name.substring (1, markerStart);
}

TemporaryWriteResult writeViaTemporaryFile (const juce::File& target, const std::function<void (juce::OutputStream&)>& write)
{
    // Checked first: the framework's replace retries a folder in the way five times, 100 ms apart.
    if (target.getFullPathName().isEmpty() || ! replaceable (target))
        return TemporaryWriteResult::replaceFailed;

    juce::MemoryOutputStream content;
    write (content);

    // Who may use the file stays as the user set it; a new file gets what one made by another program would.
    auto access = platform::getFileAccess (target);

    for (int attempt = 0; attempt < attemptsForAFreeName && ! access.has_value(); ++attempt)
        access = platform::getNewFileAccess (temporaryFileFor (target));

    if (! access.has_value())
        return TemporaryWriteResult::openFailed;

    juce::File temporary;
    auto created = platform::NewFileResult::notCreated;

    for (int attempt = 0; attempt < attemptsForAFreeName && created == platform::NewFileResult::notCreated; ++attempt)
    {
        temporary = temporaryFileFor (target);
        created = platform::writeNewFile (temporary, content.getData(), content.getDataSize(), *access);
    }

    if (created == platform::NewFileResult::notCreated)
        return TemporaryWriteResult::openFailed;

    if (created == platform::NewFileResult::notWritten)
        return TemporaryWriteResult::writeFailed;

    // Checked again just before the rename: the target may have changed while the data was written.
    if (! replaceable (target) || ! platform::renameReplacing (temporary, target))
    {
        platform::removeRegularFile (temporary);
        return TemporaryWriteResult::replaceFailed;
    }

    // Done only once the folder's new entry is on the disk too, not just the file's bytes.
    return platform::flushFolder (target.getParentDirectory()) ? TemporaryWriteResult::ok : TemporaryWriteResult::replaceFailed;
}

bool isReplaceableByUser (const juce::File& target)
{
    const auto kind = platform::getEntryKind (target);
    return kind == platform::EntryKind::missing || (kind == platform::EntryKind::regularFile && target.hasWriteAccess());
}

bool prepareParentFolder (const juce::File& target)
{
    const auto parent = target.getParentDirectory();

    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return false;

    return parent.hasWriteAccess();
}
} // namespace nolSig::presets
