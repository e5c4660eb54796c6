#include "processor/presets/StaleTemporaryFiles.h"

#include "processor/platform/FileEntries.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/ShippedPresetSync.h"

namespace nolSig::presets
{
std::atomic<int> staleTemporaryFilesRemoved { 0 };

bool isPresetTemporaryFileName (const juce::String& name)
{
    const auto target = targetOfTemporaryFileName (name);
    return (target.endsWith (".nol") && target.length() > 4) || target == manifestFileName;
}

int removeStaleTemporaryFiles (const juce::Array<juce::File>& folders, juce::Time staleBefore)
{
    int removed = 0;

    for (const auto& folder : folders)
    {
        juce::Array<juce::File> stale;

        platform::forEachFolderEntry (folder, [&] (const juce::String& name, platform::EntryKind kind) {
            const auto path = folder.getChildFile (name);

            if (kind == platform::EntryKind::regularFile && isPresetTemporaryFileName (name) && platform::getEntryModificationTime (path) < staleBefore)
                stale.add (path);

            return true;
        });

        for (const auto& file : stale)
            removed += platform::removeRegularFile (file) ? 1 : 0;
    }

    return removed;
}
} // namespace nolSig::presets
