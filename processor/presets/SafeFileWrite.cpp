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

bool isTemporaryFileName (const juce::String& name)
{
    const auto marker = name.lastIndexOf (temporaryMarker);
    return name.startsWithChar ('.') && marker > 1 && isLowerHex (name.substring (marker + (int) std::strlen (temporaryMarker)));
}

bool isOldTemporaryFileName (const juce::String& name)
{
    const auto extension = name.endsWith (".nol") ? juce::String (".nol") : name.endsWith (".txt") ? juce::String (".txt")
                                                                                                   : juce::String();
    const auto stemEnd = name.length() - extension.length() - hexDigits;
    const auto marker = juce::String ("_temp");

    if (extension.isEmpty() || stemEnd <= marker.length() || ! isLowerHex (name.substring (stemEnd, stemEnd + hexDigits)) || name.substring (stemEnd - marker.length(), stemEnd) != marker)
        return false;

    // ".txt" only for the manifest's own leftovers.
    return extension == ".nol" || name.startsWith (".nolSig-shipped-presets-v1_temp");
}

TemporaryWriteResult writeViaTemporaryFile (const juce::File& target, const std::function<void (juce::OutputStream&)>& write)
{
    // Checked first: the framework's replace retries a folder in the way five times, 100 ms apart.
    if (target.getFullPathName().isEmpty() || ! replaceable (target))
        return TemporaryWriteResult::replaceFailed;

    juce::MemoryOutputStream content;
    write (content);

    juce::File temporary;
    auto created = platform::NewFileResult::notCreated;

    for (int attempt = 0; attempt < attemptsForAFreeName && created == platform::NewFileResult::notCreated; ++attempt)
    {
        temporary = temporaryFileFor (target);
        created = platform::writeNewFile (temporary, content.getData(), content.getDataSize());
    }

    if (created == platform::NewFileResult::notCreated)
        return TemporaryWriteResult::openFailed;

    if (created == platform::NewFileResult::notWritten)
        return TemporaryWriteResult::writeFailed;

    // Checked again just before the rename: the target may have changed while the data was written.
    if (replaceable (target) && platform::renameReplacing (temporary, target))
        return TemporaryWriteResult::ok;

    platform::removeRegularFile (temporary);
    return TemporaryWriteResult::replaceFailed;
}

bool prepareParentFolder (const juce::File& target)
{
    const auto parent = target.getParentDirectory();

    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return false;

    return parent.hasWriteAccess();
}
} // namespace nolSig::presets
