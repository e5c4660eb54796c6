#include "processor/presets/PresetStore.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/ParameterTree.h"
#include "processor/presets/PresetFolderWalk.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/PresetXml.h"
#include "processor/presets/SafeFileWrite.h"
#include "processor/presets/ShippedPresetSync.h"
#include "processor/presets/StaleTemporaryFiles.h"
#include "processor/state/StateSwapGuard.h"
#include "processor/platform/Platform.h"

#include "BinaryData.h"

namespace nolSig::presets
{
namespace
{

constexpr const char* presetExtension = ".nol";
constexpr const char* defaultPresetFileName = "Default.nol";

// Properties that belong to a slot or a host state, never to a preset file.
const char* const nonPresetProperties[] = { "isStateA", "presetName" };

// Unset when the platform has no usable application-data folder.
juce::File makerFolderFor (const juce::File& applicationDataFolder, const juce::String& maker)
{
    const auto base = applicationDataFolder == juce::File() ? nolSig::platform::getUserApplicationDataDirectory()
                                                            : std::optional<juce::File> (applicationDataFolder);

    return base.has_value() ? base->getChildFile (maker) : juce::File();
}

// An unset root's children would lie at the top of the file system.
juce::File childOf (const juce::File& root, const juce::String& name)
{
    return root == juce::File() ? juce::File() : root.getChildFile (name);
}

bool isEmbeddedPresetResource (int index)
{
    return juce::String (BinaryData::resourceNameList[index]).endsWithIgnoreCase ("_nol") && BinaryData::sourceFilenameList[index] != nullptr;
}

juce::String embeddedText (int index)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (BinaryData::resourceNameList[index], size);

    if (data == nullptr || size < 1)
        return {};

    return juce::String::fromUTF8 (data, size);
}

// Cuts before the last ".nol" (exact case); without one the text stays whole.
juce::String withoutPresetExtension (const juce::String& path)
{
    const auto index = path.lastIndexOf (presetExtension);
    return index >= 0 ? path.substring (0, index) : path;
}

bool hasDotSegment (const juce::String& path)
{
    const auto segments = juce::StringArray::fromTokens (path, "/", {});
    return segments.contains (".") || segments.contains ("..");
}

void removeNonPresetProperties (juce::ValueTree& tree)
{
    for (const auto* property : nonPresetProperties)
        tree.removeProperty (property, nullptr);
}

PresetSaveResult failure (int code, const char* message)
{
    return { code, message };
}
} // namespace

//==============================================================================
PresetStore::PresetStore (juce::AudioProcessorValueTreeState& state,
                          const juce::String& makerFolderName,
                          const juce::String& productFolderName,
                          state::LiveStateGate* liveStateGate,
                          PresetLoadedCallback presetLoadedCallback,
                          const juce::File& applicationDataFolder)
    : parameterState (state)
    , gate (liveStateGate)
    , onPresetLoaded (std::move (presetLoadedCallback))
    , rootDir (childOf (childOf (makerFolderFor (applicationDataFolder, makerFolderName), productFolderName), "Presets"))
    , factoryDir (childOf (rootDir, factoryFolderName))
    , userDir (childOf (rootDir, userFolderName))
{
    if (! isAvailable())
    {
        factoryPresetsUpdateFailed.store (true);
        return;
    }

    // Failures here surface in the sync, which records an unwritable root.
    rootDir.createDirectory();
    factoryDir.createDirectory();
    userDir.createDirectory();

    // The maker folder also holds the editor's settings files.
    removeStaleTemporaryFilesOnce (rootDir, makerFolderFor (applicationDataFolder, makerFolderName), productFolderName);

    int notYetInstalled = 0;

    if (embeddedPresetsInstalled.compare_exchange_strong (notYetInstalled, 1))
        for (const auto& name : listEmbeddedPresets())
            installEmbeddedPreset (name, getEmbeddedPresetData (name), name.equalsIgnoreCase (defaultPresetFileName));

    syncShippedPresets (rootDir, shippedPresetList());

    if (! factoryDir.getChildFile (defaultPresetFileName).existsAsFile())
        writeDefaultPreset();
}

PresetStore::~PresetStore() = default;

bool PresetStore::isAvailable() const noexcept
{
    return rootDir != juce::File();
}

bool PresetStore::loadDefaultPreset()
{
    if (! isAvailable())
        return false;

    const auto file = factoryDir.getChildFile (defaultPresetFileName);

    if (! file.existsAsFile())
        return false;

    loadPresetFile (file);
    return true;
}

void PresetStore::writeDefaultPreset()
{
    if (! isAvailable())
        return;

    // Only into a real Factory folder: through a linked one it could replace a user preset.
    const auto target = findSafeFactoryTarget (rootDir, juce::String (factoryFolderName) + "/" + defaultPresetFileName, true);

    if (target != juce::File())
        savePresetFile (target);
}

//==============================================================================
juce::StringArray PresetStore::listEmbeddedPresets() const
{
    juce::StringArray names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (isEmbeddedPresetResource (i) && isValidPresetXml (embeddedText (i)))
            names.add (BinaryData::sourceFilenameList[i]);

    names.sort (true);
    return names;
}

juce::String PresetStore::getEmbeddedPresetData (const juce::String& sourceFilename) const
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (isEmbeddedPresetResource (i) && sourceFilename.equalsIgnoreCase (BinaryData::sourceFilenameList[i]))
        {
            const auto text = embeddedText (i);
            return isValidPresetXml (text) ? text : juce::String();
        }
    }

    return {};
}

bool PresetStore::installEmbeddedPreset (const juce::String& fileName, const juce::String& text, bool overwrite)
{
    if (! isAvailable())
        return false;

    // Never through a linked Factory or into anything but a regular file (the sync reports such a folder).
    const auto target = findSafeFactoryTarget (rootDir, juce::String (factoryFolderName) + "/" + fileName, true);

    if (target == juce::File())
        return false;

    if (! overwrite && target.existsAsFile())
        return true;

    if (text.isEmpty() || ! createPresetParentDirectory (target).wasSaved())
        return false;

    const auto written = writeViaTemporaryFile (target, [&] (juce::OutputStream& out) {
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    });

    return written == TemporaryWriteResult::ok && target.existsAsFile() && target.getSize() > 0;
}

bool PresetStore::isValidPresetXml (const juce::String& text) const
{
    const auto xml = parsePresetXml (text);

    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    return tree.isValid() && tree.getType() == parameterState.state.getType();
}

//==============================================================================
juce::StringArray PresetStore::getAllPresetTags() const
{
    juce::StringArray tags;

    if (! isAvailable())
        return tags;

    // Names that are not UTF-8 are never listed: the framework's path functions can't handle them (isAChildOf
    // recurses until the stack runs out).
    for (const auto& file : findPresetFiles (rootDir))
    {
        const auto tag = getTagForFile (file);

        // Files lying directly in the root are not presets; names no tag can reach back (trailing
        // blanks, backslashes, a second ".nol") would show entries that load nothing or another file.
        if (tag.containsChar ('/') && getFileForPresetTag (tag) == file)
            tags.add (tag);
    }

    tags.sort (true);
    return tags;
}

juce::File PresetStore::getFileForPresetTag (const juce::String& tag) const
{
    if (! isAvailable())
        return {};

    // Tags arrive from project files and the clipboard, some made on Windows: a backslash is a separator.
    // The checks below then keep every tag inside the root.
    auto s = tag.trim().replaceCharacter ('\\', '/');

    if (s.endsWithIgnoreCase (presetExtension))
        s = withoutPresetExtension (s).trim();

    if (s.startsWithChar ('/') || juce::File::isAbsolutePath (s) || hasDotSegment (s))
        return {};

    juce::File file;

    if (s.containsChar ('/'))
    {
        file = rootDir.getChildFile (s + presetExtension);
    }
    else
    {
        const auto inUser = userDir.getChildFile (s + presetExtension);
        const auto inFactory = factoryDir.getChildFile (s + presetExtension);
        file = (! inUser.existsAsFile() && inFactory.existsAsFile()) ? inFactory : inUser;
    }

    return file.isAChildOf (rootDir) ? file : juce::File();
}

juce::String PresetStore::getTagForFile (const juce::File& file) const
{
    const auto relative = file.getRelativePathFrom (rootDir).replaceCharacter ('\\', '/');
    return withoutPresetExtension (relative);
}

//==============================================================================
std::unique_lock<std::recursive_mutex> PresetStore::lockStateOperations() const
{
    if (gate == nullptr)
        return {};

    return std::unique_lock<std::recursive_mutex> (gate->getOperationMutex());
}

bool PresetStore::loadPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // Held through the callback too, so that a host save never pairs the new values with the old tag.
    const auto lock = lockStateOperations();

    juce::String text;

    if (! readPresetFileText (file, text))
        return false;

    const auto xml = parsePresetXml (text);

    if (xml == nullptr || ! nolSig::tree::validateStateTree (*xml, parameterState))
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid() || tree.getType() != parameterState.state.getType())
        return false;

    if (! nolSig::tree::addMissingParams (tree, parameterState, {}))
        return false;

    removeNonPresetProperties (tree);

    {
        const state::StateSwapGuard swapping (gate != nullptr ? &gate->getStateSwapFlag() : nullptr,
                                              gate != nullptr ? &gate->getSuppressTrackingFlag() : nullptr,
                                              gate != nullptr ? &gate->getStateSwapCounter() : nullptr);

        if (auto* bypass = parameterState.getParameter (nolSig::ParamIds::bypassOn))
            nolSig::tree::setParamValue (tree, nolSig::ParamIds::bypassOn, bypass->convertFrom0to1 (bypass->getValue()));

        parameterState.replaceState (tree);
    }

    if (onPresetLoaded)
        onPresetLoaded (getTagForFile (file));

    return true;
}

PresetSaveResult PresetStore::createPresetParentDirectory (const juce::File& file)
{
    const auto parent = file.getParentDirectory();

    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        return failure (PresetSaveResult::parentFolderNotCreated, "Failed to create preset parent directory.");

    // The write makes a new file in the folder and renames it over the old one: both need the folder. A file
    // the user made read-only stays as it is.
    if (! parent.hasWriteAccess() || (file.existsAsFile() && ! file.hasWriteAccess()))
        return failure (PresetSaveResult::writeAccessDenied, "Write access denied for preset target.");

    return {};
}

PresetSaveResult PresetStore::savePresetFile (const juce::File& file)
{
    const auto prepared = createPresetParentDirectory (file);

    if (! prepared.wasSaved())
        return prepared;

    auto state = [this] {
        const auto lock = lockStateOperations();
        return parameterState.copyState();
    }();

    removeNonPresetProperties (state);
    const auto xml = state.createXml();

    if (xml == nullptr)
        return failure (PresetSaveResult::notSerialised, "Could not serialise preset state.");

    switch (writeViaTemporaryFile (file, [&] (juce::OutputStream& out) { xml->writeTo (out); }))
    {
        case TemporaryWriteResult::ok:
            return {};
        case TemporaryWriteResult::openFailed:
            return failure (PresetSaveResult::temporaryNotOpened, "Failed to open temporary preset file.");
        case TemporaryWriteResult::writeFailed:
            return failure (PresetSaveResult::temporaryWriteFailed, "Failed while writing temporary preset file.");
        case TemporaryWriteResult::replaceFailed:
            break;
    }

    return failure (PresetSaveResult::replaceFailed, "Failed to replace preset target with temporary file.");
}

PresetSaveResult PresetStore::saveUserPreset (const juce::String& name, juce::String& savedTag)
{
    savedTag.clear();
    const auto n = name.trim();

    if (n.isEmpty())
        return failure (PresetSaveResult::invalidName, "Preset name cannot be empty.");

    if (n.startsWithIgnoreCase (juce::String (factoryFolderName) + "/"))
        return failure (PresetSaveResult::invalidName, "Cannot save into Factory.");

    // A name too long for the file or its temporary file would fail at every attempt.
    if (! fitsFileNameLimits (n))
        return failure (PresetSaveResult::invalidName, "Invalid user preset path.");

    // The name is fine; there is just nowhere to put it.
    if (! isAvailable())
        return failure (PresetSaveResult::parentFolderNotCreated, "Failed to create preset parent directory.");

    const auto tag = juce::String (userFolderName) + "/" + n;
    const auto file = getFileForPresetTag (tag);

    if (file.getFullPathName().isEmpty() || ! file.isAChildOf (userDir))
        return failure (PresetSaveResult::invalidName, "Invalid user preset path.");

    const auto saved = savePresetFile (file);

    if (! saved.wasSaved())
        return saved;

    if (! file.existsAsFile() || file.getSize() <= 0)
        return failure (PresetSaveResult::replaceFailed, "We couldn't save your preset. Please try again.");

    savedTag = tag;
    return {};
}
} // namespace nolSig::presets
