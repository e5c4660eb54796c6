#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

// What writes cut off by a crash or a killed host leave behind: hidden temporary files next to the files they
// were to replace (see temporaryFileFor).
namespace nolSig::presets
{
// Once per loaded module: the first preset store looks for leftovers (see removeStaleTemporaryFilesOnce).
extern std::atomic<int> staleTemporaryFilesRemoved;

// A temporary file of something VORNA writes into the preset folders: a preset (".nol") or the manifest. Only
// the exact names the safe write gives count, so nothing a user named is ever taken for one.
bool isPresetTemporaryFileName (const juce::String& name);

// The same for the product's settings files in the maker folder (see settingsFileNames).
bool isSettingsTemporaryFileName (const juce::String& name, const juce::String& productName);

// Removes the regular files among the folder's entries (not below it) whose names isOurs accepts, last modified
// before staleBefore; entries that are links are left alone. Returns how many were removed.
int removeStaleTemporaryFiles (const juce::File& folder, const std::function<bool (const juce::String& name)>& isOurs, juce::Time staleBefore);

// The first call in the process removes temporary files older than a minute (no write in progress, in this
// process or another, is that slow): the preset ones from the folders saves and syncs write into (the preset
// root, the Factory folders, User) and the settings ones from the maker folder. Later calls do nothing.
void removeStaleTemporaryFilesOnce (const juce::File& presetRoot, const juce::File& makerFolder, const juce::String& productName);
} // namespace nolSig::presets
