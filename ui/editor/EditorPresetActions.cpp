// Saving and deleting presets from the editor, with their questions and reports, and the load failure.

#include "VornaAudioProcessorEditor.h"

#include "processor/presets/PresetNames.h"
#include "ui/kit/NolModalContent.h"

namespace
{
constexpr const char* defaultTag = "Factory/Default";
// This prefix is five characters long, which the factory check's substring (0, 5) relies on.
constexpr const char* userFolderPrefix = "User/";
constexpr const char* defaultNewName = "My Preset";

using EditorPointer = juce::Component::SafePointer<VornaAudioProcessorEditor>;
using SaveResult = nolSig::presets::PresetSaveResult;

const juce::String tryAgainSaving ("We couldn't save your preset. Please try again.");
const juce::String unusableName ("This preset name can't be used. Please choose another name.");
} // namespace

bool VornaAudioProcessorEditor::isFactoryPresetTag (const juce::String& tag)
{
    // After trimming and turning backslashes into slashes, a tag is factory when it has a folder
    // that is not User/. So "Factory/Pad" is factory, while "User/Pad" and a bare "Pad" are not.
    const auto t = tag.trim().replaceCharacter ('\\', '/');
    return t.containsChar ('/') && t.substring (0, 5) != userFolderPrefix;
}

void VornaAudioProcessorEditor::showPresetNotLoadedDialog()
{
    showConfirmDialog ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {}, nullptr);
}

//==============================================================================
void VornaAudioProcessorEditor::showSavePresetDialog()
{
    if (isClosing)
        return;

    if (! presetListBuilt)
        refreshPresetList();

    // currentSlot is clamped to 0 or 1 before it indexes the slot mirror.
    const auto current = slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)].presetTag.trim();
    juce::String initial = defaultNewName;

    // A factory preset's name is offered too; saving always goes to "User".
    if (current.isNotEmpty() && current != defaultTag)
    {
        juce::String folder, name;
        // When splitPresetTag succeeds, only its name part is offered; otherwise the whole tag is.
        // A result that trims to empty falls back to the default name.
        initial = (splitPresetTag (current, folder, name) ? name : current).trim();

        if (initial.isEmpty())
            initial = defaultNewName;
    }

    EditorPointer safe (this);
    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initial,
                          [safe] (int result, const juce::String& typed) {
                              if (safe != nullptr)
                                  safe->onSavePresetNameEntered (result, typed);
                          });
}

void VornaAudioProcessorEditor::onSavePresetNameEntered (int result, const juce::String& name)
{
    if (result != NolDialog::resultConfirm)
    {
        repaint();
        return;
    }

    juce::String ignoredError;
    // The sanitiser's error text is not shown, and an empty result is reported with the generic
    // unusable-name message.
    auto clean = nolSig::presets::sanitisePresetName (name, ignoredError);

    if (clean.isEmpty() || presetStore == nullptr)
    {
        // A missing preset store ends with only a repaint; only an empty name gets a dialog.
        if (clean.isEmpty())
            showConfirmDialog ("Invalid Name", unusableName, "OK", {}, nullptr);

        repaint();
        return;
    }

    // The file the save would write, found by the same resolver the save and every later load use; the
    // question and the save name the preset as that file does ("Lead.nol" is the preset Lead).
    const auto file = presetStore->getFileForPresetTag (userFolderPrefix + clean);

    // An unresolvable tag gives a file with an empty path, and then the sanitised name is kept.
    if (file.getFullPathName().isNotEmpty())
    {
        const auto tag = presetStore->getTagForFile (file);

        // The name is replaced only when the resolved tag is under User/ and has something after
        // the prefix.
        if (tag.startsWith (userFolderPrefix) && tag.length() > juce::String (userFolderPrefix).length())
            clean = tag.substring (juce::String (userFolderPrefix).length());
    }

    // With no resolvable file, or none on disk, the save goes ahead without asking; otherwise the
    // user must confirm the overwrite.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        saveAndReportPreset (clean);
        repaint();
        return;
    }

    EditorPointer safe (this);
    showConfirmDialog ("Overwrite Preset", "\"" + clean + "\" already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                       [safe, clean] (int answer) {
                           if (safe == nullptr)
                               return;

                           if (answer == NolDialog::resultConfirm)
                               safe->saveAndReportPreset (clean);

                           safe->repaint();
                       });
}

void VornaAudioProcessorEditor::saveAndReportPreset (const juce::String& name)
{
    if (presetStore == nullptr)
        return;

    juce::String savedTag;
    const auto result = presetStore->saveUserPreset (name, savedTag);

    switch (result.code)
    {
        case SaveResult::saved:
            // The list is rebuilt before loading, so the just-saved tag is in it when
            // loadPresetByTag runs.
            refreshPresetList();
            loadPresetByTag (savedTag);
            return;
        case SaveResult::invalidName:
            showConfirmDialog ("Invalid Name", unusableName, "OK", {}, nullptr);
            return;
        // All file-system failures share one message. A serialisation failure gets a different
        // title, and any other code shows the title with an empty message.
        case SaveResult::parentFolderNotCreated:
        case SaveResult::writeAccessDenied:
        case SaveResult::temporaryNotOpened:
        case SaveResult::temporaryWriteFailed:
        case SaveResult::replaceFailed:
            showConfirmDialog ("Preset not saved", tryAgainSaving, "OK", {}, nullptr);
            return;
        case SaveResult::notSerialised:
            showConfirmDialog ("Save Failed", tryAgainSaving, "OK", {}, nullptr);
            return;
        default:
            showConfirmDialog ("Save Failed", {}, "OK", {}, nullptr);
            return;
    }
}

//==============================================================================
void VornaAudioProcessorEditor::showDeletePresetDialog()
{
    if (isClosing)
        return;

    if (! presetListBuilt)
        refreshPresetList();

    const auto tag = slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)].presetTag;

    // An empty slot tag and a factory tag are refused with a dialog before any question is asked.
    if (tag.isEmpty())
    {
        showConfirmDialog ("Delete Preset", "No preset selected. Select a preset to delete.", "OK", {}, nullptr);
        return;
    }

    if (isFactoryPresetTag (tag))
    {
        showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, nullptr);
        return;
    }

    juce::String folder, name;
    const auto displayName = splitPresetTag (tag, folder, name) ? name : tag;

    // The answer deletes the preset named here, even if the current slot changes meanwhile.
    EditorPointer safe (this);
    showConfirmDialog ("Delete Preset", "Are you sure you want to permanently delete\n\"" + displayName + "\"?",
                       "Delete", "Cancel", [safe, tag] (int answer) {
                           if (safe != nullptr)
                               safe->deleteCurrentPreset (answer, tag);
                       });
}

void VornaAudioProcessorEditor::deleteCurrentPreset (int result, const juce::String& confirmedTag)
{
    if (result != NolDialog::resultConfirm)
    {
        repaint();
        return;
    }

    auto reportFailure = [this] {
        showConfirmDialog ("Delete Preset", "We couldn't delete this preset. Please try again.", "OK", {}, nullptr);
    };

    // Without a preset folder no tag resolves; that must not pass for "already gone".
    if (presetStore == nullptr || confirmedTag.isEmpty() || ! presetStore->isAvailable())
    {
        reportFailure();
        return;
    }

    const auto file = presetStore->getFileForPresetTag (confirmedTag);

    // A file that is already gone counts as deleted.
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
    {
        // Besides a failing deleteFile, a file inside the factory folder or outside the user
        // folder is refused, so this path deletes only user preset files.
        if (file.isAChildOf (presetStore->factoryDir) || ! file.isAChildOf (presetStore->userDir) || ! file.deleteFile())
        {
            reportFailure();
            return;
        }
    }

    // The list is refreshed even when the file was already gone, so a stale entry disappears.
    refreshPresetList();

    // Only the slot that shows the deleted preset falls back to the default; another slot keeps its sound.
    if (slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)].presetTag.trim() == confirmedTag.trim())
        loadPresetByTag (defaultTag);

    repaint();
}
