#pragma once

#include "EditorTestSupport.h"

#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"
#include "ui/kit/PresetCalloutContent.h"
#include "ui/kit/PresetNameContent.h"

namespace vornaTest
{
// An editor over a processor whose user preset folder starts empty.
class PresetEditorFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    nolSig::presets::PresetStore& store() const { return processor->getPresetStore(); }
    juce::File userFile (const juce::String& name) const;

    // Saves the live state as a user preset through the store, as another instance would.
    void saveUserPresetFile (const juce::String& name);

    // The open dialogs, bottom first.
    NolDialog::EmbeddedDialogHost* dialog (int index) const;
    NolDialog::EmbeddedDialogHost* topDialog() const;
    juce::String topTitle() const;
    juce::String topMessage() const;

    // Clicks the top dialog's confirming or cancelling button (as a click: the answer is handled at once).
    void answerTopDialog (bool confirm);
    // Types into the top name dialog's text field and clicks SAVE.
    void enterName (const juce::String& name);
    // Waits until every dismissed dialog has faded out and gone.
    bool waitForDialogs (int count);

    // The open preset menu's content, or null.
    NolDialog::PresetCalloutContent* menuContent() const;
    juce::String currentTag() const { return EditorAccess::slotMirror (*editor, (size_t) EditorAccess::currentSlot (*editor)).presetTag; }
    juce::String processorTag (int slot) const;
};
} // namespace vornaTest
