#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// Keeps the installed factory presets identical to the ones embedded in the module and removes the
// ones no longer shipped, remembering what was installed in a manifest in the preset root.
namespace nolSig::presets
{
inline constexpr const char* manifestFileName = ".nolSig-shipped-presets-v1.txt";
inline constexpr const char* factoryFolderName = "Factory";
inline constexpr const char* userFolderName = "User";

struct ShippedPreset
{
    juce::String sourceFilename; // the embedded resource's source file name
    juce::String relativePath;   // install path below the preset root, '/'-separated
};

struct ShippedPresetSyncResult
{
    int missingResources = 0;
    int writeFailures = 0;
    int deleteFailures = 0;
    bool manifestWritten = false; // the manifest on disk is current: written now, or already identical
};

// Once per loaded module: the first preset store installs the embedded presets.
extern std::atomic<int> embeddedPresetsInstalled;

// Outcome of the latest sync in this process; written on whatever thread constructs a processor and
// read by the preset list on the message thread.
extern std::atomic<bool> factoryPresetsUpdateFailed;

std::vector<ShippedPreset> shippedPresetList();

juce::String normalisePresetPath (const juce::String& path);

// Sync only ever writes or deletes ".nol" files below "Factory/": no user file, no other folder, nothing above,
// no hidden name.
bool isAcceptableShippedPath (const juce::String& normalisedPath);

// The file an acceptable shipped path names, when writing or deleting it can only touch a regular file inside
// the real Factory folder: no folder below root is a link, and the file is missing or a regular file.
// Otherwise unset. createFolders makes missing folders on the way (Factory included).
juce::File findSafeFactoryTarget (const juce::File& root, const juce::String& normalisedPath, bool createFolders);

bool fileMatchesData (const juce::File& file, const void* bytes, size_t count);
bool writeDataToFile (const juce::File& file, const void* bytes, size_t count);

// Also sets factoryPresetsUpdateFailed.
ShippedPresetSyncResult syncShippedPresets (const juce::File& root, const std::vector<ShippedPreset>& list);
} // namespace nolSig::presets
