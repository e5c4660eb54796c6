#include "processor/presets/PresetFolderWalk.h"

#include "processor/platform/FileEntries.h"

#include <deque>
#include <set>

namespace nolSig::presets
{
namespace
{
using platform::EntryKind;

struct PendingFolder
{
    juce::File path;
    int depth = 0;
};

// Visits each real folder once, breadth first, bounded in depth and entries; linked folders only after every
// real one, so that a file is met under its real path whenever that path is reachable.
class BoundedWalk
{
public:
    explicit BoundedWalk (const juce::File& rootFolder)
        : root (rootFolder)
    {
    }

    // onFile (path, name, depth of its folder) for each regular file met.
    template <typename OnFile>
    void run (OnFile&& onFile)
    {
        const auto realRoot = platform::getRealPath (root);

        if (realRoot == juce::File())
            return;

        // A link to the root or to a folder above it would walk the whole home folder or disk (and meet the
        // root again): those folders count as visited from the start.
        markAsVisited (root.getParentDirectory());
        markAsVisited (realRoot.getParentDirectory());
        enqueueIfNew (root, 0);

        while (entries < maxPresetFolderEntries && (! realFolders.empty() || ! linkedFolders.empty()))
        {
            PendingFolder folder;

            if (! realFolders.empty())
            {
                folder = realFolders.front();
                realFolders.pop_front();
            }
            else
            {
                folder = linkedFolders.front();
                linkedFolders.pop_front();

                if (! isNew (folder.path))
                    continue;
            }

            platform::forEachFolderEntry (folder.path, [&] (const juce::String& name, EntryKind kind) {
                if (++entries > maxPresetFolderEntries)
                    return false;

                if (name.startsWithChar ('.'))
                    return true;

                const auto path = folder.path.getChildFile (name);

                if (kind == EntryKind::directory)
                    enqueueIfNew (path, folder.depth + 1);
                else if (kind == EntryKind::regularFile)
                    onFile (path, name, folder.depth);
                else if (kind == EntryKind::symbolicLink)
                    visitLink (path, name, folder.depth, onFile);

                return true;
            });
        }
    }

private:
    template <typename OnFile>
    void visitLink (const juce::File& path, const juce::String& name, int depth, OnFile& onFile)
    {
        const auto target = platform::getTargetKind (path);

        if (target == EntryKind::directory && depth + 1 <= maxPresetFolderDepth)
            linkedFolders.push_back ({ path, depth + 1 });
        else if (target == EntryKind::regularFile)
            onFile (path, name, depth);
    }

    void markAsVisited (juce::File folder)
    {
        for (;;)
        {
            isNew (folder);
            const auto parent = folder.getParentDirectory();

            if (parent == folder)
                return;

            folder = parent;
        }
    }

    bool isNew (const juce::File& path)
    {
        platform::EntryIdentity identity;
        return platform::getEntryIdentity (path, identity) && visited.insert (identity).second;
    }

    void enqueueIfNew (const juce::File& path, int depth)
    {
        if (depth <= maxPresetFolderDepth && isNew (path))
            realFolders.push_back ({ path, depth });
    }

    const juce::File root;
    std::deque<PendingFolder> realFolders, linkedFolders;
    std::set<platform::EntryIdentity> visited;
    int entries = 0;
};
} // namespace

juce::Array<juce::File> findPresetFiles (const juce::File& root)
{
    juce::Array<juce::File> files;

    BoundedWalk (root).run ([&] (const juce::File& path, const juce::String& name, int depth) {
        if (depth > 0 && name.endsWith (".nol"))
            files.add (path);
    });

    return files;
}
} // namespace nolSig::presets
