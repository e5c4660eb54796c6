#pragma once

#include <juce_core/juce_core.h>

// Walks of the preset root as users' disks hold it: links (to synced or shared folders, or back up the tree),
// loops and huge folders.
namespace nolSig::presets
{
// Far beyond any real library, low enough that a hostile tree can't hold up the message thread.
inline constexpr int maxPresetFolderDepth = 16;
inline constexpr int maxPresetFolderEntries = 200000;

// Every ".nol" file below root (not in root itself; callers keep only tagged ones), under its path through the
// root. Hidden entries (a leading '.': our temporary files among them) are skipped. Linked files and folders
// are followed wherever they lead, except links to the root itself or to a folder holding it (the home folder,
// "/"): each real folder is visited once, real paths first, so a link to a folder that is listed anyway adds
// nothing. At most maxPresetFolderDepth folders deep and maxPresetFolderEntries entries in all.
juce::Array<juce::File> findPresetFiles (const juce::File& root);
} // namespace nolSig::presets
