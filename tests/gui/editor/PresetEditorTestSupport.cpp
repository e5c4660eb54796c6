/*
 * Implements PresetEditorFixture. SetUp empties the user preset folder before the navigator
 * rebuilds its list, so each test starts with no user presets. The dialog helpers read the
 * editor's stack of dialog hosts and tell dialogs apart by content type: ConfirmContent or
 * TextInputContent. Answers call the buttons' onClick directly, so they take effect synchronously.
 * waitForDialogs then pumps until the dismissed dialogs have actually gone.
 */
#include "PresetEditorTestSupport.h"

#include "processor/presets/PresetStore.h"

namespace vornaTest
{
void PresetEditorFixture::SetUp()
{
    EditorFixture::SetUp();
    // Deleting and recreating the folder clears every file in it, whatever earlier tests left
    // behind.
    store().userDir.deleteRecursively();
    store().userDir.createDirectory();
    // Without a refresh, the navigator would still list whatever it found when the editor opened.
    EditorAccess::navigator (*editor).refreshPresetList();
}

void PresetEditorFixture::TearDown()
{
    EditorFixture::TearDown();
    runPostedCalls(); // posted calls of the closed editor find it gone
}

juce::File PresetEditorFixture::userFile (const juce::String& name) const
{
    return store().userDir.getChildFile (name + ".nol");
}

void PresetEditorFixture::saveUserPresetFile (const juce::String& name)
{
    juce::String tag;
    // The saved tag is discarded; a failed save fails the test and names the preset.
    ASSERT_TRUE (store().saveUserPreset (name, tag).wasSaved()) << name;
}

NolDialog::EmbeddedDialogHost* PresetEditorFixture::dialog (int index) const
{
    // An index past either end gives null, so a test can check that no dialog is there.
    if (index < 0 || index >= (int) EditorAccess::dialogHosts (*editor).size())
        return nullptr;

    return dynamic_cast<NolDialog::EmbeddedDialogHost*> (EditorAccess::dialogHosts (*editor)[(size_t) index].get());
}

NolDialog::EmbeddedDialogHost* PresetEditorFixture::topDialog() const
{
    return dynamic_cast<NolDialog::EmbeddedDialogHost*> (EditorAccess::topDialogHost (*editor).getComponent());
}

juce::String PresetEditorFixture::topTitle() const
{
    auto* host = topDialog();

    // Placeholder texts make a failing title comparison show what was on top instead.
    if (host == nullptr)
        return "(no dialog)";

    if (auto* c = dynamic_cast<NolDialog::ConfirmContent*> (host->getContent()))
        return c->getTitleLabel().getText();

    if (auto* t = dynamic_cast<NolDialog::TextInputContent*> (host->getContent()))
        return t->getTitleLabel().getText();

    return "(unknown content)";
}

juce::String PresetEditorFixture::topMessage() const
{
    auto* host = topDialog();

    if (host == nullptr)
        return {};

    if (auto* c = dynamic_cast<NolDialog::ConfirmContent*> (host->getContent()))
        return c->getMessageLabel().getText();

    if (auto* t = dynamic_cast<NolDialog::TextInputContent*> (host->getContent()))
        return t->getMessageLabel().getText();

    return {};
}

void PresetEditorFixture::answerTopDialog (bool confirm)
{
    auto* host = topDialog();
    ASSERT_NE (host, nullptr);

    if (auto* c = dynamic_cast<NolDialog::ConfirmContent*> (host->getContent()))
        (confirm ? c->okButton : c->cancelButton).onClick();
    else if (auto* t = dynamic_cast<NolDialog::TextInputContent*> (host->getContent()))
        (confirm ? t->confirmButton : t->cancelButton).onClick();
    else
        FAIL() << "unknown dialog content";
}

void PresetEditorFixture::enterName (const juce::String& name)
{
    auto* host = topDialog();
    ASSERT_NE (host, nullptr);
    auto* t = dynamic_cast<NolDialog::TextInputContent*> (host->getContent());
    ASSERT_NE (t, nullptr) << topTitle();
    // Setting the text sends no change notification; the confirm click that follows reads it.
    t->textEditor.setText (name, false);
    t->confirmButton.onClick();
}

bool PresetEditorFixture::waitForDialogs (int count)
{
    // Both the editor's dialog count and its list of hosts must reach the count, so a fading host
    // still counts as open.
    return pumpUntil ([this, count] { return EditorAccess::dialogCount (*editor) == count && (int) EditorAccess::dialogHosts (*editor).size() == count; });
}

NolDialog::PresetCalloutContent* PresetEditorFixture::menuContent() const
{
    auto* box = EditorAccess::presetCallout (*editor).getComponent();

    if (box == nullptr)
        return nullptr;

    // The callout box holds the content among its children, so each child is searched for it.
    for (auto* child : box->getChildren())
        if (auto* content = dynamic_cast<NolDialog::PresetCalloutContent*> (child))
            return content;

    return nullptr;
}

juce::String PresetEditorFixture::processorTag (int slot) const
{
    juce::String a, b;
    processor->getSlotBank().getSlotPresetTags (a, b);
    // Slot 0 gives the first tag; any other slot gives the second.
    return slot == 0 ? a : b;
}
} // namespace vornaTest
