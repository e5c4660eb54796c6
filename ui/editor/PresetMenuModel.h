#pragma once

#include "ui/kit/PresetMenuRow.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// One preset of the editor's preset list.
struct PresetListEntry
{
    juce::String tag;
    juce::String displayName;
};

// The preset menu's contents, apart from the editor: its orders, its grouping by folder, its rows and its
// height. Folder and preset names compare naturally ("Bass 2" before "Bass 10") and ignore case.
namespace nolPresetMenu
{
using FolderMap = std::map<juce::String, std::vector<PresetListEntry>>;

// With putDefaultFirst, "Factory/Default" comes before every other entry; otherwise by display name.
bool presetEntryLess (bool putDefaultFirst, const PresetListEntry& a, const PresetListEntry& b);
bool folderNameLess (const juce::String& a, const juce::String& b);

// Entries by the folder before the tag's first '/', each folder sorted; tags without a folder and a name
// are left out.
FolderMap groupPresetsByFolder (const std::vector<PresetListEntry>& list);

// Folder names in menu order: natural order, "Factory" first.
juce::StringArray orderedFolderNames (const FolderMap& folders);

// Section headers with their presets, then the separator, "Save Preset" and "Delete Current Preset".
std::vector<PresetMenuRow> buildRows (const std::vector<PresetListEntry>& list, const juce::String& currentTag);

// Rows shown with the given sections collapsed (a folder missing from the map is expanded).
int countVisibleRows (const std::vector<PresetMenuRow>& rows, const PresetSectionStates& sectionExpanded);

constexpr int menuWidth = 406;
int menuHeight (int visibleRows);
} // namespace nolPresetMenu
