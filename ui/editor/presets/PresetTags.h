#pragma once

#include <juce_core/juce_core.h>

// Preset tags as the editor shows and guards them: "Folder/Name".
namespace nolPresetTags
{
inline constexpr const char* defaultTag = "Factory/Default";
inline constexpr const char* userFolderPrefix = "User/";

// Splits "Folder/Sub/Name" into the first folder and the last name; false when either is missing.
bool splitPresetTag (const juce::String& tag, juce::String& folder, juce::String& name);

// A tag in a folder other than "User" (either separator): such presets cannot be deleted.
bool isFactoryPresetTag (const juce::String& tag);
} // namespace nolPresetTags
