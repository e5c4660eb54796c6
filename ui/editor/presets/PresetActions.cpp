// Saving and deleting presets from the editor, with their questions and reports, and the load failure.

#include "PresetActions.h"

#include "PresetTags.h"

#include "processor/presets/PresetNames.h"
#include "ui/kit/NolModalContent.h"

namespace
{
using nolPresetTags::defaultTag;
using nolPresetTags::userFolderPrefix;
// Offered when no preset is current, when the current one is the default, or when the current name
// trims to empty.
constexpr const char* defaultNewName = "My Preset";

using EditorPointer = juce::Component::SafePointer<juce::Component>;
using SaveResult = nolSig::presets::PresetSaveResult;

const juce::String tryAgainSaving ("We couldn't save your preset. Please try again.");
const juce::String unusableName ("This preset name can't be used. Please choose another name.");
} // namespace

// The store pointer is taken once here; each method below checks it for null before using it.
PresetActions::PresetActions (Wiring w)
    : wiring (std::move (w))
    , presetStore (&wiring.processor.getPresetStore())
{
}

void PresetActions::showPresetNotLoadedDialog()
{
    // No cancel button and no callback: the dialog only acknowledges the failure.
    wiring.dialogs.showConfirmDialog ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {}, nullptr);
}

//==============================================================================
void PresetActions::showSavePresetDialog()
{
    if (wiring.isClosing)
        return;

    wiring.navigator.getBuiltPresetList();

    const auto current = wiring.slots.currentPresetTag();
    juce::String initial = defaultNewName;

    // A factory preset's name is offered too; saving always goes to "User".
    if (current.isNotEmpty() && current != defaultTag)
    {
        juce::String folder, name;
        // A tag that splits offers only its name part; one that does not split is offered whole,
        // trimmed either way.
        initial = (nolPresetTags::splitPresetTag (current, folder, name) ? name : current).trim();

        if (initial.isEmpty())
            initial = defaultNewName;
    }

    EditorPointer safe (&wiring.editor);
    // The callback may arrive after the editor is deleted; the SafePointer check then drops the
    // answer.
    wiring.dialogs.showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initial,
                                         [this, safe] (int result, const juce::String& typed) {
                                             if (safe != nullptr)
                                                 onSavePresetNameEntered (result, typed);
                                         });
}

void PresetActions::onSavePresetNameEntered (int result, const juce::String& name)
{
    // Any answer other than confirm only repaints.
    if (result != NolDialog::resultConfirm)
    {
        wiring.editor.repaint();
        return;
    }

    juce::String ignoredError;
    // The sanitiser's error text is dropped; an empty result is the only failure acted on.
    auto clean = nolSig::presets::sanitisePresetName (name, ignoredError);

    if (clean.isEmpty() || presetStore == nullptr)
    {
        if (clean.isEmpty())
            wiring.dialogs.showConfirmDialog ("Invalid Name", unusableName, "OK", {}, nullptr);

        wiring.editor.repaint();
        return;
    }

    // The file the save would write, found by the same resolver the save and every later load use; the
    // question and the save name the preset as that file does ("Lead.nol" is the preset Lead).
    const auto file = presetStore->getFileForPresetTag (userFolderPrefix + clean);

    // An empty path means the resolver found no file for the tag.
    if (file.getFullPathName().isNotEmpty())
    {
        const auto tag = presetStore->getTagForFile (file);

        // The name is taken back from the store's tag for that file; the length check keeps a bare
        // prefix from giving an empty name.
        if (tag.startsWith (userFolderPrefix) && tag.length() > juce::String (userFolderPrefix).length())
            clean = tag.substring (juce::String (userFolderPrefix).length());
    }

    // With no resolvable file, or no existing file, the preset saves right away without asking.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        saveAndReportPreset (clean);
        wiring.editor.repaint();
        return;
    }

    EditorPointer safe (&wiring.editor);
    // clean is captured by value, so confirming saves exactly the name the question showed.
    wiring.dialogs.showConfirmDialog ("Overwrite Preset", "\"" + clean + "\" already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                                      [this, safe, clean] (int answer) {
                                          if (safe == nullptr)
                                              return;

                                          if (answer == NolDialog::resultConfirm)
                                              saveAndReportPreset (clean);

                                          wiring.editor.repaint();
                                      });
}

void PresetActions::saveAndReportPreset (const juce::String& name)
{
    if (presetStore == nullptr)
        return;

    juce::String savedTag;
    const auto result = presetStore->saveUserPreset (name, savedTag);

    switch (result.code)
    {
        case SaveResult::saved:
            // The list is refreshed first so the new tag is in it when it is loaded.
            wiring.navigator.refreshPresetList();
            wiring.navigator.loadPresetByTag (savedTag);
            return;
        case SaveResult::invalidName:
            wiring.dialogs.showConfirmDialog ("Invalid Name", unusableName, "OK", {}, nullptr);
            return;
        // Every failure writing the file gets the same report.
        case SaveResult::parentFolderNotCreated:
        case SaveResult::writeAccessDenied:
        case SaveResult::temporaryNotOpened:
        case SaveResult::temporaryWriteFailed:
        case SaveResult::replaceFailed:
            wiring.dialogs.showConfirmDialog ("Preset not saved", tryAgainSaving, "OK", {}, nullptr);
            return;
        case SaveResult::notSerialised:
            wiring.dialogs.showConfirmDialog ("Save Failed", tryAgainSaving, "OK", {}, nullptr);
            return;
        default:
            // Any other code gets a titled report with no message.
            wiring.dialogs.showConfirmDialog ("Save Failed", {}, "OK", {}, nullptr);
            return;
    }
}

//==============================================================================
void PresetActions::showDeletePresetDialog()
{
    if (wiring.isClosing)
        return;

    wiring.navigator.getBuiltPresetList();

    // The tag of the current slot's entry is read here; the confirmation below carries it forward.
    const auto tag = wiring.slots.getEntry (wiring.slots.getCurrentSlot()).presetTag;

    if (tag.isEmpty())
    {
        wiring.dialogs.showConfirmDialog ("Delete Preset", "No preset selected. Select a preset to delete.", "OK", {}, nullptr);
        return;
    }

    // Factory presets are refused before any question is asked.
    if (nolPresetTags::isFactoryPresetTag (tag))
    {
        wiring.dialogs.showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, nullptr);
        return;
    }

    juce::String folder, name;
    const auto displayName = nolPresetTags::splitPresetTag (tag, folder, name) ? name : tag;

    // The answer deletes the preset named here, even if the current slot changes meanwhile.
    EditorPointer safe (&wiring.editor);
    wiring.dialogs.showConfirmDialog ("Delete Preset", "Are you sure you want to permanently delete\n\"" + displayName + "\"?",
                                      "Delete", "Cancel", [this, safe, tag] (int answer) {
                                          if (safe != nullptr)
                                              deleteCurrentPreset (answer, tag);
                                      });
}

void PresetActions::deleteCurrentPreset (int result, const juce::String& confirmedTag)
{
    if (result != NolDialog::resultConfirm)
    {
        wiring.editor.repaint();
        return;
    }

    auto reportFailure = [this] {
        wiring.dialogs.showConfirmDialog ("Delete Preset", "We couldn't delete this preset. Please try again.", "OK", {}, nullptr);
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
        // The file must lie inside the user folder and outside the factory folder before it is
        // deleted; a failed deletion is reported too.
        if (file.isAChildOf (presetStore->factoryDir) || ! file.isAChildOf (presetStore->userDir) || ! file.deleteFile())
        {
            reportFailure();
            return;
        }
    }

    // Refreshed even when the file was already gone, so the list drops the stale entry.
    wiring.navigator.refreshPresetList();

    // Only the slot that shows the deleted preset falls back to the default; another slot keeps its sound.
    if (wiring.slots.currentPresetTag() == confirmedTag.trim())
        wiring.navigator.loadPresetByTag (defaultTag);

    wiring.editor.repaint();
}
