// The keyboard in the editor's dialogs, on a real window: Tab moves between the dialog's own buttons, Return
// and space act on the focused button, Return confirms when no button has the focus, Escape cancels.

#include "PresetEditorTestSupport.h"

using vornaTest::PresetEditorFixture;
using vornaTest::runMessageLoop;

namespace
{
constexpr int noAnswer = -1;

class DialogKeyboard : public PresetEditorFixture
{
protected:
    void SetUp() override
    {
        PresetEditorFixture::SetUp();
        show();
        // The window's own focus arrives from the display a little later and would move the focus back.
        ASSERT_TRUE (pumpUntil ([this] { return editor->getPeer() != nullptr && editor->getPeer()->isFocused(); }));
        runMessageLoop (100);
        editor->grabKeyboardFocus();
        // A grab before the window has the focus lands later: wait for it, or it takes the dialog's.
        ASSERT_TRUE (pumpUntil ([this] { return editor->hasKeyboardFocus (true); }));
    }

    // Waits until the new dialog has the keyboard focus (itself or its text field).
    void waitForDialogFocus()
    {
        ASSERT_NE (topDialog(), nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return topDialog()->hasKeyboardFocus (true); }));
    }

    void press (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (key);
        runMessageLoop (20);
    }

    // Sends the keys and returns the dialog's answer once the calls they posted have run; noAnswer when none
    // came.
    int answerAfter (const std::vector<juce::KeyPress>& keys)
    {
        answer = noAnswer;

        for (const auto& key : keys)
            press (key);

        vornaTest::runPostedCalls();
        return answer;
    }

    // Closes whatever is still open and waits until it is gone.
    void closeDialogs()
    {
        while (EditorAccess::dialogCount (*editor) > 0 && topDialog() != nullptr)
        {
            topDialog()->close (NolDialog::resultCancel);
            waitForDialogs (EditorAccess::dialogCount (*editor) - 1);
        }
    }

    int answer = noAnswer;
};

const juce::KeyPress tab (juce::KeyPress::tabKey);
const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress enter (juce::KeyPress::returnKey);
const juce::KeyPress space (juce::KeyPress::spaceKey, {}, ' ');
const juce::KeyPress escape (juce::KeyPress::escapeKey);

struct KeyCase
{
    const char* what;
    std::vector<juce::KeyPress> keys;
    int expected;
};

TEST_F (DialogKeyboard, ConfirmDialogActsOnTheFocusedButton)
{
    const KeyCase cases[] = {
        { "Return, no button focused", { enter }, NolDialog::resultConfirm },
        { "space, no button focused", { space }, noAnswer },
        { "Escape, no button focused", { escape }, NolDialog::resultCancel },
        { "Tab to DELETE, Return", { tab, enter }, NolDialog::resultConfirm },
        { "Tab to DELETE, space", { tab, space }, NolDialog::resultConfirm },
        { "Tab to DELETE, Escape", { tab, escape }, NolDialog::resultCancel },
        { "Tab to CANCEL, Return", { tab, tab, enter }, NolDialog::resultCancel },
        { "Tab to CANCEL, space", { tab, tab, space }, NolDialog::resultCancel },
        { "Tab to CANCEL, Escape", { tab, tab, escape }, NolDialog::resultCancel },
        { "Tab past CANCEL back to DELETE, Return", { tab, tab, tab, enter }, NolDialog::resultConfirm },
        { "Shift-Tab to CANCEL, Return", { shiftTab, enter }, NolDialog::resultCancel },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorAccess::dialogs (*editor).showConfirmDialog ("Delete Preset", "Sure?", "Delete", "Cancel", [this] (int r) { answer = r; });
        waitForDialogFocus();
        EXPECT_EQ (answerAfter (c.keys), c.expected);
        closeDialogs();
    }
}

TEST_F (DialogKeyboard, TheFocusedButtonShowsItsFocus)
{
    EditorAccess::dialogs (*editor).showConfirmDialog ("Delete Preset", "Sure?", "Delete", "Cancel", [this] (int r) { answer = r; });
    waitForDialogFocus();
    auto* content = dynamic_cast<NolDialog::ConfirmContent*> (topDialog()->getContent());
    ASSERT_NE (content, nullptr);

    const auto unfocused = content->cancelButton.createComponentSnapshot (content->cancelButton.getLocalBounds());
    content->cancelButton.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([content] { return content->cancelButton.hasKeyboardFocus (false); }));
    EXPECT_FALSE (content->okButton.hasKeyboardFocus (false));
    const auto focused = content->cancelButton.createComponentSnapshot (content->cancelButton.getLocalBounds());

    // The ring runs along the edge; the middle, with the text, stays as it was.
    const auto edge = [] (const juce::Image& image) { return image.getPixelAt (image.getWidth() / 2, 1); };
    EXPECT_NE (edge (focused), edge (unfocused));
    EXPECT_EQ (focused.getPixelAt (4, focused.getHeight() / 2), unfocused.getPixelAt (4, unfocused.getHeight() / 2));
}

TEST_F (DialogKeyboard, NameDialog)
{
    const KeyCase cases[] = {
        { "Return in the text field", { enter }, NolDialog::resultConfirm },
        { "Tab to SAVE, Return", { tab, enter }, NolDialog::resultConfirm },
        { "Tab to CANCEL, Return", { tab, tab, enter }, NolDialog::resultCancel },
        { "Tab to CANCEL, space", { tab, tab, space }, NolDialog::resultCancel },
        { "Tab to SAVE, Escape", { tab, escape }, NolDialog::resultCancel },
        { "Escape in the text field", { escape }, NolDialog::resultCancel },
        { "Escape in the text field, then Return", { escape, enter }, NolDialog::resultCancel },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorAccess::dialogs (*editor).showPresetNameDialog ("Save Preset", "Enter a name", "Bass", [this] (int r, const juce::String&) { answer = r; });
        waitForDialogFocus();
        auto* content = dynamic_cast<NolDialog::TextInputContent*> (topDialog()->getContent());
        ASSERT_NE (content, nullptr);
        content->textEditor.grabKeyboardFocus();
        EXPECT_EQ (answerAfter (c.keys), c.expected);
        closeDialogs();
    }
}

// Focus that lands on the editor or on a control beneath an open dialog goes back to the dialog's field.
TEST_F (DialogKeyboard, FocusBeneathTheDialogGoesBackToIt)
{
    EditorAccess::dialogs (*editor).showPresetNameDialog ("Save Preset", "Enter a name", "Bass", [this] (int r, const juce::String&) { answer = r; });
    waitForDialogFocus();
    auto* content = dynamic_cast<NolDialog::TextInputContent*> (topDialog()->getContent());
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (pumpUntil ([content] { return content->textEditor.hasKeyboardFocus (false); }));

    for (auto* beneath : { static_cast<juce::Component*> (editor.get()), static_cast<juce::Component*> (&EditorAccess::slotBButton (*editor)) })
    {
        SCOPED_TRACE (beneath->getName());
        beneath->grabKeyboardFocus();
        ASSERT_TRUE (beneath->hasKeyboardFocus (false));
        EXPECT_TRUE (pumpUntil ([content] { return content->textEditor.hasKeyboardFocus (false); }));
    }

    closeDialogs();
}
} // namespace
