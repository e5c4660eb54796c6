/*
 * Builds the preset menu's content without any component. A flat preset list is grouped into
 * folders by each tag's folder part, and each folder is sorted. Folders are ordered with the
 * factory folder first, then turned into rows: a header per folder with its presets, followed by
 * three fixed action rows. countVisibleRows and menuHeight then size the menu from those rows and
 * the per-section expanded states.
 */
#include "PresetMenuModel.h"

#include "ui/editor/presets/PresetTags.h"
#include "ui/kit/PresetCalloutContent.h"

#include <algorithm>

namespace nolPresetMenu
{
namespace
{
constexpr const char* defaultTag = "Factory/Default";
constexpr const char* factoryFolder = "Factory";

bool isDefaultTag (const juce::String& tag)
{
    return tag.equalsIgnoreCase (defaultTag);
}
} // namespace

// This is a strict weak order. When putDefaultFirst is set and exactly one side is the default
// tag, that side comes first. Otherwise the lower-cased display names compare naturally, so "Lead
// 9" sorts before "Lead 12".
bool presetEntryLess (bool putDefaultFirst, const PresetListEntry& a, const PresetListEntry& b)
{
    if (putDefaultFirst && isDefaultTag (a.tag) != isDefaultTag (b.tag))
        return isDefaultTag (a.tag);

    return a.displayName.toLowerCase().compareNatural (b.displayName.toLowerCase()) < 0;
}

bool folderNameLess (const juce::String& a, const juce::String& b)
{
    return a.toLowerCase().compareNatural (b.toLowerCase()) < 0;
}

FolderMap groupPresetsByFolder (const std::vector<PresetListEntry>& list)
{
    FolderMap folders;

    for (const auto& entry : list)
    {
        juce::String folder, name;

        // splitPresetTag decides the folder and the name, and a tag it rejects is dropped. The
        // std::map keys are case-sensitive, so "Bass" and "bass" become two folders.
        if (nolPresetTags::splitPresetTag (entry.tag, folder, name))
            folders[folder].push_back ({ entry.tag, name });
    }

    for (auto& [folder, entries] : folders)
    {
        // Only a folder whose name matches the factory folder, in any case, sorts its default
        // preset first.
        const bool defaultFirst = folder.equalsIgnoreCase (factoryFolder);
        // stable_sort keeps the incoming list order for presets whose names compare equal ignoring
        // case.
        std::stable_sort (entries.begin(), entries.end(), [defaultFirst] (const auto& a, const auto& b) {
            return presetEntryLess (defaultFirst, a, b);
        });
    }

    return folders;
}

juce::StringArray orderedFolderNames (const FolderMap& folders)
{
    std::vector<juce::String> names;

    for (const auto& [folder, entries] : folders)
        names.push_back (folder);

    std::stable_sort (names.begin(), names.end(), folderNameLess);

    const auto factory = std::find_if (names.begin(), names.end(), [] (const juce::String& n) {
        return n.equalsIgnoreCase (factoryFolder);
    });

    // std::rotate moves the first factory match to the front and shifts the names before it back
    // by one, keeping their natural order. For example, {"Bass", "Factory", "Pads"} becomes
    // {"Factory", "Bass", "Pads"}.
    if (factory != names.end())
        std::rotate (names.begin(), factory, factory + 1);

    juce::StringArray result;

    for (const auto& n : names)
        result.add (n);

    return result;
}

std::vector<PresetMenuRow> buildRows (const std::vector<PresetListEntry>& list, const juce::String& currentTag)
{
    const auto folders = groupPresetsByFolder (list);
    // The current tag is trimmed once. A preset row is marked current when its tag equals it
    // ignoring case.
    const auto current = currentTag.trim();
    std::vector<PresetMenuRow> rows;

    for (const auto& folder : orderedFolderNames (folders))
    {
        // A header row carries the folder name as its key, which countVisibleRows uses to look up
        // the expanded state, and the upper-cased name as its label.
        rows.push_back ({ PresetMenuRow::SectionHeader, folder, folder.toUpperCase(), false });

        for (const auto& entry : folders.at (folder))
            rows.push_back ({ PresetMenuRow::Preset, entry.tag, entry.displayName, entry.tag.equalsIgnoreCase (current) });
    }

    // The three action rows are added even for an empty list, which then yields exactly these
    // three rows.
    rows.push_back ({ PresetMenuRow::Separator, {}, {}, false });
    rows.push_back ({ PresetMenuRow::SavePreset, {}, {}, false });
    rows.push_back ({ PresetMenuRow::DeleteCurrentPreset, {}, {}, false });
    return rows;
}

int countVisibleRows (const std::vector<PresetMenuRow>& rows, const PresetSectionStates& sectionExpanded)
{
    int visible = 0;
    // expanded carries over from the last header to the presets after it. Headers, the separator
    // and the action rows always count. For example, a collapsed "Bass" header with 2 presets,
    // then "Factory" (absent from the map) with 3 presets, then the 3 action rows, gives 1 + 1 + 3
    // + 3 = 8.
    bool expanded = true;

    for (const auto& row : rows)
    {
        if (row.kind == PresetMenuRow::SectionHeader)
        {
            // A header with an empty key is looked up by its label instead.
            const auto key = row.key.isNotEmpty() ? row.key : row.label;
            const auto found = sectionExpanded.find (key);
            expanded = found == sectionExpanded.end() || found->second;
        }

        if (row.kind != PresetMenuRow::Preset || expanded)
            ++visible;
    }

    return visible;
}

int menuHeight (int visibleRows)
{
    using Content = NolDialog::PresetCalloutContent;
    // Rows beyond maxVisibleRows do not grow the menu, and the inner margin is added on both
    // sides. With zero visible rows the height is just the two margins.
    return Content::rowHeight * juce::jmin (visibleRows, Content::maxVisibleRows) + 2 * Content::innerMargin;
}
} // namespace nolPresetMenu
