#include "processor/presets/ShippedPresetSync.h"

#include "processor/presets/SafeFileWrite.h"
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

    if (! p.startsWith (juce::String (factoryFolderName) + "/") || p.endsWithChar ('/') || p.contains ("..") || p.containsChar (':'))
        return false;

    // "Factory/./Heat.nol" would name a shipped file under another spelling and get it deleted as stale.
    return ! juce::StringArray::fromTokens (p, "/", {}).contains (".");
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

    const auto written = writeViaTemporaryFile (file, 0, [&] (juce::OutputStream& out) { out.write (bytes, count); });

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

    const auto factoryDir = root.getChildFile (factoryFolderName);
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

        const auto target = root.getChildFile (path);

        if (! target.isAChildOf (factoryDir))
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
            const auto path = normalisePresetPath (line);

            if (! isAcceptableShippedPath (path) || current.contains (path))
                continue;

            const auto target = root.getChildFile (path);

            if (target.isAChildOf (factoryDir) && target.existsAsFile() && ! target.deleteFile())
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
