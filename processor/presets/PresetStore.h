#pragma once

#include "processor/presets/PresetSaveResult.h"
#include "processor/state/LiveStateGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace nolSig::presets
{
// The preset library on disk: factory presets installed from the module and kept in sync with it,
// user presets saved and loaded as small XML files (".nol"), each named by its tag, the path below the
// preset root without the extension ("Factory/Default", "User/Live/Lead").
//
// File names are case-sensitive on Linux: the extension is ".nol" in lower case (the form this store
// writes), tags match their files exactly, and "Factory/" in a tag names the folder only in that spelling.
class PresetStore
{
public:
    using PresetLoadedCallback = std::function<void (const juce::String& tag)>;

    // liveStateGate, when given, is the owner of the live state: its mutex is held while a preset is read from or
    // written into the live state, so that host state calls on other threads never see half of it, and its swap
    // flags are raised while a preset replaces it. applicationDataFolder: the per-user application-data folder;
    // tests pass a temporary one, an unset file means the platform's. When the platform has none that can be
    // used, the store is unavailable (see isAvailable).
    PresetStore (juce::AudioProcessorValueTreeState& parameterState,
                 const juce::String& makerFolderName,
                 const juce::String& productFolderName,
                 state::LiveStateGate* liveStateGate,
                 PresetLoadedCallback onPresetLoaded,
                 const juce::File& applicationDataFolder = {});

    ~PresetStore();

    // False when there is no usable application-data folder: the folders are unset, nothing is created, listed,
    // loaded, saved or deleted, and the factory-update warning is raised.
    bool isAvailable() const noexcept;

    // True when "Factory/Default.nol" exists as a file (the load's own result is not part of it).
    bool loadDefaultPreset();
    void writeDefaultPreset();

    juce::StringArray listEmbeddedPresets() const;
    juce::String getEmbeddedPresetData (const juce::String& sourceFilename) const;
    bool installEmbeddedPreset (const juce::String& fileName, const juce::String& text, bool overwrite);
    bool isValidPresetXml (const juce::String& text) const;

    //==============================================================================
    juce::StringArray getAllPresetTags() const;

    // Backslashes count as '/'. Never resolves outside the preset root: a tag that would (absolute, '.' or
    // '..' segments) gives an unset file, which neither loads nor saves.
    juce::File getFileForPresetTag (const juce::String& tag) const;

    juce::String getTagForFile (const juce::File& file) const;

    // Replaces the live state with the file's, keeping the live bypass. False leaves the state untouched.
    bool loadPresetFile (const juce::File& file);

    PresetSaveResult savePresetFile (const juce::File& file);
    PresetSaveResult createPresetParentDirectory (const juce::File& file);

    // name is used as given (the editor sanitises it first); a '/' in it makes a subfolder of "User".
    PresetSaveResult saveUserPreset (const juce::String& name, juce::String& savedTag);

private:
    juce::AudioProcessorValueTreeState& parameterState;
    state::LiveStateGate* gate;
    PresetLoadedCallback onPresetLoaded;

    std::unique_lock<std::recursive_mutex> lockStateOperations() const;

public:
    const juce::File rootDir;
    const juce::File factoryDir;
    const juce::File userDir;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStore)
};
} // namespace nolSig::presets
