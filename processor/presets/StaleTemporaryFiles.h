#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// What saves and syncs cut off by a crash or a killed host leave behind: hidden temporary files next to the
// files they were to replace.
namespace nolSig::presets
{
// Once per loaded module: the first sync looks for leftovers (see syncShippedPresets).
extern std::atomic<int> staleTemporaryFilesRemoved;

// A temporary file of something VORNA writes into the preset folders: a preset (".nol") or the manifest. Only
// the exact names the safe write gives count, so nothing a user named is ever taken for one.
bool isPresetTemporaryFileName (const juce::String& name);

// Removes the regular files among the folders' entries (not below them) with such names, last modified before
// staleBefore; entries that are links are left alone. Returns how many were removed.
int removeStaleTemporaryFiles (const juce::Array<juce::File>& folders, juce::Time staleBefore);
} // namespace nolSig::presets
