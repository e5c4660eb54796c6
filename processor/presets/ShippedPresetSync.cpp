#include "processor/presets/ShippedPresetSync.h"

#include "processor/presets/SafeFileWrite.h"
#include "processor/platform/FileEntries.h"
#include "processor/platform/Platform.h"
#include "processor/state/Utf8Text.h"

#include "BinaryData.h"

#include <cstring>

namespace nolSig::presets
{
std::atomic<int> embeddedPresetsInstalled { 0 };
std::atomic<bool> factoryPresetsUpdateFailed { false };

namespace
{
// Far above any real manifest; a bigger one is not ours and counts as unreadable.
constexpr size_t maxManifestBytes = 1 << 20;

struct EmbeddedBytes
{
    const char* data = nullptr;
    int size = 0;

    bool isValid() const noexcept { return data != nullptr && size >= 1; }
};

EmbeddedBytes findEmbeddedBytes (const juce::String& sourceFilename)
{
    EmbeddedBytes bytes;
    bytes.data = BinaryData::getNamedResource (sourceFilename.toRawUTF8(), bytes.size);

    if (bytes.isValid())
        return bytes;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (sourceFilename.equalsIgnoreCase (BinaryData::sourceFilenameList[i]))
        {
            bytes.data = BinaryData::getNamedResource (BinaryData::resourceNameList[i], bytes.size);
            break;
        }
    }

    return bytes.isValid() ? bytes : EmbeddedBytes {};
}

juce::StringArray readManifest (const juce::File& manifest)
{
    juce::StringArray lines;
    juce::MemoryBlock data;

    juce::String text;

    // A manifest that is not UTF-8 text is not ours: it counts as unreadable.
    if (platform::readRegularFile (manifest, maxManifestBytes, data) && text::textFromUtf8 (data.getData(), data.getSize(), text))
        lines.addLines (text);

    return lines;
}

// Publishes the counts gathered so far on every way out of the sync, exceptions included.
struct FailureFlagPublisher
{
    const ShippedPresetSyncResult& result;

    ~FailureFlagPublisher()
    {
        factoryPresetsUpdateFailed.store (result.missingResources > 0 || result.writeFailures > 0 || result.deleteFailures > 0 || ! result.manifestWritten);
    }
};
} // namespace

// The one list of shipped presets is the resource table (resources/resources.cmake): every ".nol" in it, in name
// order.
std::vector<ShippedPreset> shippedPresetList()
{
    juce::StringArray names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String (BinaryData::sourceFilenameList[i]).endsWith (".nol"))
            names.add (BinaryData::sourceFilenameList[i]);

    names.sort (false);
    std::vector<ShippedPreset> list;

    for (const auto& name : names)
        list.push_back ({ name, juce::String (factoryFolderName) + "/" + name });

    return list;
}

juce::String normalisePresetPath (const juce::String& path)
{
    auto p = path.trim().replaceCharacter ('\\', '/');

    while (p.startsWithChar ('/'))
        p = p.substring (1);

    while (p.contains ("//"))
        p = p.replace ("//", "/");

    return p;
}

bool isAcceptableShippedPath (const juce::String& normalisedPath)
{
    const auto& p = normalisedPath;

    if (! p.startsWith (juce::String (factoryFolderName) + "/") || ! p.endsWith (".nol") || p.contains ("..") || p.containsChar (':'))
        return false;

    // "Factory/./Heat.nol" would name a shipped file under another spelling and get it deleted as stale; a
    // hidden name is never a preset (temporary files are hidden).
    for (const auto& segment : juce::StringArray::fromTokens (p, "/", {}))
        if (segment.isEmpty() || segment.startsWithChar ('.'))
            return false;

    return true;
}

juce::File findSafeFactoryTarget (const juce::File& root, const juce::String& normalisedPath, bool createFolders)
{
    using platform::EntryKind;

    if (! isAcceptableShippedPath (normalisedPath))
        return {};

    const auto segments = juce::StringArray::fromTokens (normalisedPath, "/", {});
    auto folder = root;

    // Component by component, links not followed: a linked folder anywhere below the root could lead the write
    // or delete to a user preset or out of the preset folders altogether.
    for (int i = 0; i < segments.size() - 1; ++i)
    {
        folder = folder.getChildFile (segments[i]);

        if (createFolders && platform::getEntryKind (folder) == EntryKind::missing)
            folder.createDirectory();

        if (platform::getEntryKind (folder) != EntryKind::directory)
            return {};
    }

    const auto target = folder.getChildFile (segments[segments.size() - 1]);
    const auto kind = platform::getEntryKind (target);

    if (kind != EntryKind::missing && kind != EntryKind::regularFile)
        return {};

    return platform::isRealPathInside (folder, root.getChildFile (factoryFolderName)) ? target : juce::File();
}

bool fileMatchesData (const juce::File& file, const void* bytes, size_t count)
{
    if (file.getFullPathName().isEmpty() || bytes == nullptr || count == 0 || ! file.existsAsFile() || file.getSize() != (juce::int64) count)
        return false;

    juce::MemoryBlock content;
    return platform::readRegularFile (file, count, content) && content.getSize() == count && std::memcmp (content.getData(), bytes, count) == 0;
}

bool writeDataToFile (const juce::File& file, const void* bytes, size_t count)
{
    if (bytes == nullptr || count == 0 || ! prepareParentFolder (file))
        return false;

    const auto written = writeViaTemporaryFile (file, [&] (juce::OutputStream& out) { out.write (bytes, count); });

    return written == TemporaryWriteResult::ok && file.existsAsFile() && file.getSize() == (juce::int64) count;
}

ShippedPresetSyncResult syncShippedPresets (const juce::File& root, const std::vector<ShippedPreset>& list)
{
    ShippedPresetSyncResult result;
    FailureFlagPublisher publisher { result };

    const bool rootReady = root.isDirectory() ? root.hasWriteAccess()
                                              : (root.createDirectory().wasOk() && root.hasWriteAccess());

    if (! rootReady)
    {
        result.writeFailures = 1;
        return result;
    }

    const auto manifest = root.getChildFile (manifestFileName);
    const auto previous = manifest.existsAsFile() ? readManifest (manifest) : juce::StringArray();
    juce::StringArray current;

    for (const auto& entry : list)
    {
        const auto path = normalisePresetPath (entry.relativePath);

        if (! isAcceptableShippedPath (path))
        {
            ++result.writeFailures;
            continue;
        }

        current.addIfNotAlreadyThere (path);

        const auto bytes = findEmbeddedBytes (entry.sourceFilename);

        if (! bytes.isValid())
        {
            ++result.missingResources;
            continue;
        }

        // Missing, a folder, a link or a device where the file belongs, or a Factory that is no real folder:
        // nothing is written and the failure is reported.
        const auto target = findSafeFactoryTarget (root, path, true);

        if (target == juce::File())
        {
            ++result.writeFailures;
            continue;
        }

        if (fileMatchesData (target, bytes.data, (size_t) bytes.size))
            continue;

        if (! writeDataToFile (target, bytes.data, (size_t) bytes.size) || ! fileMatchesData (target, bytes.data, (size_t) bytes.size))
            ++result.writeFailures;
    }

    if (result.missingResources == 0 && result.writeFailures == 0)
    {
        for (const auto& line : previous)
        {
            // The sync writes each line in its normalised form; any other spelling was not written by it.
            const auto path = normalisePresetPath (line);

            if (path != line || ! isAcceptableShippedPath (path) || current.contains (path))
                continue;

            const auto target = findSafeFactoryTarget (root, path, false);

            if (platform::getEntryKind (target) == platform::EntryKind::regularFile && ! platform::removeRegularFile (target))
                ++result.deleteFailures;
        }
    }

    if (result.missingResources == 0 && result.writeFailures == 0 && result.deleteFailures == 0)
    {
        current.sortNatural();
        auto text = current.joinIntoString ("\n");

        if (text.isNotEmpty())
            text << "\n";

        // An empty list leaves nothing to write; that counts as a failed manifest write. A manifest that
        // is already current is left as it is, so that a sync with nothing to do writes nothing.
        const auto* bytes = text.toRawUTF8();
        const auto count = text.getNumBytesAsUTF8();
        result.manifestWritten = fileMatchesData (manifest, bytes, count) || writeDataToFile (manifest, bytes, count);

        if (! result.manifestWritten)
            ++result.writeFailures;
    }

    return result;
}
} // namespace nolSig::presets
