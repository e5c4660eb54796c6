#pragma once

#include <juce_core/juce_core.h>

// Walks of the preset root as users' disks hold it: links, loops, huge folders and leftovers of cut-off saves.
namespace nolSig::presets
{
// Far beyond any real library, low enough that a hostile tree can't hold up the message thread.
inline constexpr int maxPresetFolderDepth = 16;
inline constexpr int maxPresetFolderEntries = 200000;

// Every ".nol" file below root (not in root itself; callers keep only tagged ones). Hidden entries (a leading
// '.': our temporary files among them) and earlier versions' temporary files are skipped. A linked folder or
// file counts only when its real path lies inside the root; each real folder is visited once, real paths
// first, so a link to a folder that is listed anyway adds nothing. At most maxPresetFolderDepth folders deep
// and maxPresetFolderEntries entries in all.
juce::Array<juce::File> findPresetFiles (const juce::File& root);

// Removes temporary files of ours (this version's and earlier ones') last modified before staleBefore, in real
// folders below root (never through a link). Returns how many were removed.
int removeStaleTemporaryFiles (const juce::File& root, juce::Time staleBefore);
} // namespace nolSig::presets
