#include "processor/presets/StaleTemporaryFiles.h"

#include "processor/platform/FileEntries.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/SettingsFileNames.h"
#include "processor/presets/ShippedPresetSync.h"

namespace nolSig::presets
{
std::atomic<int> staleTemporaryFilesRemoved { 0 };

namespace
{
// A temporary file this old is no write in progress, in this process or another: it was cut off.
constexpr int staleTemporaryFileSeconds = 60;

// The folders saves and the sync write into: the root (the manifest), the real folders the shipped presets go
// to and a real User folder (saves by bare name). Looking no further keeps an instance's cost independent of the
// size of the user's library; a leftover deeper down is hidden and harmless.
juce::Array<juce::File> presetFoldersWrittenInto (const juce::File& root)
{
    juce::Array<juce::File> folders { root };

    for (const auto& entry : shippedPresetList())
    {
        const auto target = findSafeFactoryTarget (root, normalisePresetPath (entry.relativePath), false);

        if (target != juce::File())
            folders.addIfNotAlreadyThere (target.getParentDirectory());
    }

    const auto user = root.getChildFile (userFolderName);

    if (platform::getEntryKind (user) == platform::EntryKind::directory)
        folders.add (user);

    return folders;
}
} // namespace

bool isPresetTemporaryFileName (const juce::String& name)
{
    const auto target = targetOfTemporaryFileName (name);
    return (target.endsWith (".nol") && target.length() > 4) || target == manifestFileName;
}

bool isSettingsTemporaryFileName (const juce::String& name, const juce::String& productName)
{
    const auto target = targetOfTemporaryFileName (name);
    return target.isNotEmpty() && settingsFileNames (productName).contains (target);
}

int removeStaleTemporaryFiles (const juce::File& folder, const std::function<bool (const juce::String&)>& isOurs, juce::Time staleBefore)
{
    juce::Array<juce::File> stale;

    platform::forEachFolderEntry (folder, [&] (const juce::String& name, platform::EntryKind kind) {
        const auto path = folder.getChildFile (name);

        if (kind == platform::EntryKind::regularFile && isOurs (name) && platform::getEntryModificationTime (path) < staleBefore)
            stale.add (path);

        return true;
    });

    int removed = 0;

    for (const auto& file : stale)
        removed += platform::removeRegularFile (file) ? 1 : 0;

    return removed;
}

void removeStaleTemporaryFilesOnce (const juce::File& presetRoot, const juce::File& makerFolder, const juce::String& productName)
{
    int notYetRemoved = 0;

    if (! staleTemporaryFilesRemoved.compare_exchange_strong (notYetRemoved, 1))
        return;

    const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (staleTemporaryFileSeconds);

    for (const auto& folder : presetFoldersWrittenInto (presetRoot))
        removeStaleTemporaryFiles (folder, isPresetTemporaryFileName, staleBefore);

    // Only the exact names: the folder may be shared with other products of the maker and the user's own files.
    removeStaleTemporaryFiles (
        makerFolder, [&] (const juce::String& name) { return isSettingsTemporaryFileName (name, productName); }, staleBefore);
}
} // namespace nolSig::presets
