// The editor's keyboard shortcuts and the per-user switch shared live between open editors.

#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/shortcuts/ShortcutKeys.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"

using vornaTest::EditorFixture;
using vornaTest::GestureCounter;
namespace ids = nolSig::ParamIds;

namespace
{
// The per-user settings file is deleted before setup and after teardown, so a switch written by
// one test does not reach the next.
class Shortcuts : public EditorFixture
{
protected:
    void SetUp() override
    {
        nolUiShortcuts::getShortcutsSettingsFile ("VORNA").deleteFile();
        EditorFixture::SetUp();
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        nolUiShortcuts::getShortcutsSettingsFile ("VORNA").deleteFile();
    }

    // Builds the key press a keyboard gives for a letter, the upper-case key code with the typed
    // character, so 'a' becomes code 'A' with character 'a'. Returns whether the editor's key
    // listener handled it.
    bool press (juce::juce_wchar character, juce::ModifierKeys mods = {})
    {
        const int code = (int) juce::CharacterFunctions::toUpperCase (character);
        return EditorAccess::keyListener (*editor)->keyPressed (juce::KeyPress (code, mods, character), editor.get());
    }

    // Keys without a character, such as the arrows, carry character 0.
    bool pressKey (int keyCode, juce::ModifierKeys mods)
    {
        return EditorAccess::keyListener (*editor)->keyPressed (juce::KeyPress (keyCode, mods, 0), editor.get());
    }

    // 3 turns the shortcuts on and 2 turns them off; the low bit is the on state, as the toggle
    // test reads it.
    void setShortcuts (bool on) { processor->getKeyboardShortcutSwitch().word().store (on ? 3 : 2); }
};
} // namespace

// With the switch off, neither the letters nor Shift+Right are handled, and the slot and bypass
// stay as they were; G still toggles the saturation panel.
TEST_F (Shortcuts, NothingActsWithTheSwitchOffExceptTheSaturationPanel)
{
    setShortcuts (false);
    const bool wasA = processor->getSlotBank().isStateA();

    for (auto c : { 'i', 'a', 'b', 'c', 'p' })
        EXPECT_FALSE (press (c)) << (char) c;

    EXPECT_FALSE (pressKey (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (processor->getSlotBank().isStateA(), wasA);
    EXPECT_EQ (parameter (ids::bypassOn).getValue(), 0.0f);

    const bool shown = EditorAccess::saturationPanelVisible (*editor);
    EXPECT_TRUE (press ('g'));
    EXPECT_NE (EditorAccess::saturationPanelVisible (*editor), shown);
}

TEST_F (Shortcuts, NoKeyActsWhileTypingOrWhileADialogIsOpen)
{
    setShortcuts (true);
    show();

    // A focused text field stands for typing, and while it has the focus none of the letters is
    // handled.
    juce::TextEditor field;
    editor->addAndMakeVisible (field);
    field.setBounds (0, 0, 100, 20);
    field.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return field.hasKeyboardFocus (false); }));

    for (auto c : { 'g', 'a', 'b' })
        EXPECT_FALSE (press (c)) << (char) c;

    editor->removeChildComponent (&field);
    editor->grabKeyboardFocus();

    // An open dialog blocks the letters as well.
    EditorAccess::dialogs (*editor).showConfirmDialog ("Keys", {}, "OK", "CANCEL", nullptr);
    ASSERT_TRUE (EditorAccess::dialogStack (*editor).isDialogOpen());

    for (auto c : { 'g', 'a', 'b' })
        EXPECT_FALSE (press (c)) << (char) c;

    // A command posted by a key just before the dialog opened arrives while it is open.
    for (int command : { nolUiShortcuts::switchSlotCommand, nolUiShortcuts::toggleBypassCommand,
                         nolUiShortcuts::presetMenuCommand })
        editor->handleCommandMessage (command);

    // None of the three commands acted while the dialog was open: no menu, bypass still off and
    // slot A still active.
    EXPECT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EXPECT_EQ (parameter (ids::bypassOn).getValue(), 0.0f);
    EXPECT_TRUE (processor->getSlotBank().isStateA());
}

TEST_F (Shortcuts, EachCommandActs)
{
    setShortcuts (true);

    // I: the settings panel.
    const bool settingsShown = EditorAccess::settingsToggleButton (*editor).getToggleState();
    EXPECT_TRUE (press ('i'));
    EXPECT_NE (EditorAccess::settingsToggleButton (*editor).getToggleState(), settingsShown);

    // A: the other slot, and back.
    EXPECT_TRUE (press ('a'));
    EXPECT_FALSE (processor->getSlotBank().isStateA());
    EXPECT_EQ (EditorAccess::currentSlot (*editor), 1);
    EXPECT_TRUE (EditorAccess::slotBButton (*editor).isActive());
    // Shift with A still switches the slot, now back to A.
    EXPECT_TRUE (press ('A', juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_TRUE (EditorAccess::slotAButton (*editor).isActive());

    // B: bypass, in one host gesture each way.
    GestureCounter gestures (parameter (ids::bypassOn));
    // The counter checks that each press of B wraps its change in one begin and one end gesture,
    // so two presses give two of each.
    EXPECT_TRUE (press ('b'));
    EXPECT_EQ (parameter (ids::bypassOn).getValue(), 1.0f);
    EXPECT_TRUE (press ('b'));
    EXPECT_EQ (parameter (ids::bypassOn).getValue(), 0.0f);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);

    // C: the active slot over the other one, acknowledged on the other slot's button.
    auto* drive = &parameter (ids::vornaDrive);
    // Drive is set to 8 in the parameter's own units on slot A, and after C slot B's stored tree
    // holds 8.0 for it. The overlay is hidden first, so its visibility shows the flash over slot
    // B's button.
    drive->setValueNotifyingHost (drive->convertTo0to1 (8.0f));
    EditorAccess::buttonFlashOverlay (*editor).setVisible (false);
    EXPECT_TRUE (press ('c'));
    EXPECT_TRUE (EditorAccess::buttonFlashOverlay (*editor).isVisible());
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), EditorAccess::slotBButton (*editor).getBounds());
    juce::ValueTree slotB;
    ASSERT_TRUE (processor->getSlotBank().getSlotTree (1, slotB));
    EXPECT_DOUBLE_EQ ((double) slotB.getChildWithProperty ("id", ids::vornaDrive).getProperty ("value"), 8.0);

    // P: the preset menu.
    ASSERT_EQ (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EXPECT_TRUE (press ('p'));
    EXPECT_NE (EditorAccess::presetCallout (*editor).getComponent(), nullptr);
    EditorAccess::presetMenu (*editor).closeOpenMenus();

    // Shift + arrows step through the presets; a plain arrow is left to others.
    EditorAccess::navigator (*editor).refreshPresetList();
    // After the refresh, Shift+Right moves to another tag and Shift+Left returns to the first one,
    // while an unmodified arrow is not handled.
    const auto before = EditorAccess::slotMirror (*editor, 0).presetTag;
    EXPECT_TRUE (pressKey (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier));
    EXPECT_NE (EditorAccess::slotMirror (*editor, 0).presetTag, before);
    EXPECT_TRUE (pressKey (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (EditorAccess::slotMirror (*editor, 0).presetTag, before);
    EXPECT_FALSE (pressKey (juce::KeyPress::rightKey, {}));
}

TEST_F (Shortcuts, LettersWithCtrlOrAltKeepTheirUsualMeaning)
{
    setShortcuts (true);

    // With Ctrl or Alt the letters are not handled, and the slot and bypass stay as they were.
    EXPECT_FALSE (press ('c', juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (press ('a', juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (press ('b', juce::ModifierKeys::altModifier));
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_EQ (parameter (ids::bypassOn).getValue(), 0.0f);
}

TEST_F (Shortcuts, AToggleReachesEveryOtherOpenEditorAndTheFile)
{
    VornaAudioProcessor second, third;
    VornaAudioProcessorEditor secondEditor (second), thirdEditor (third);
    int secondRefreshes = 0;
    // The second editor's callback is wrapped so it counts calls and still runs the original.
    const auto secondCallback = EditorAccess::shortcutsSubscription (secondEditor).onChanged;
    EditorAccess::shortcutsSubscription (secondEditor).onChanged = [&] { ++secondRefreshes; secondCallback(); };

    const bool wasOn = (processor->getKeyboardShortcutSwitch().word().load() & 1) != 0;
    // One click in the first editor flips the switch in all three processors, so on becomes 2 and
    // off becomes 3. It also calls the second editor's callback exactly once and writes the file.
    EditorAccess::shortcutsButton (*editor).triggerClick();
    vornaTest::runPostedCalls(); // the click has been handled

    const int expected = wasOn ? 2 : 3;
    EXPECT_EQ (processor->getKeyboardShortcutSwitch().word().load(), expected);
    EXPECT_EQ (second.getKeyboardShortcutSwitch().word().load(), expected);
    EXPECT_EQ (third.getKeyboardShortcutSwitch().word().load(), expected);
    EXPECT_EQ (secondRefreshes, 1);

    // Reading the file back gives the same word.
    std::atomic<int> fromFile { 0 };
    ASSERT_TRUE (nolUiShortcuts::readShortcutsEnabled (&fromFile, juce::String ("VORNA")));
    EXPECT_EQ (fromFile.load(), expected);

    // A project loaded afterwards no longer overrides the switch.
    juce::MemoryBlock project;
    // A project saved with the old switch, stored as 1 or 0, is loaded into the second processor
    // and leaves the new value in place.
    VornaAudioProcessor saved;
    saved.getKeyboardShortcutSwitch().word().store (wasOn ? 1 : 0);
    saved.getStateInformation (project);
    second.setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_EQ (second.getKeyboardShortcutSwitch().word().load(), expected);
}

TEST_F (Shortcuts, AnEditorOpenedLaterReadsTheFile)
{
    std::atomic<int> state { 1 };
    // The file is written before the processor and editor below are created, and the new editor's
    // processor is then expected to hold 2.
    ASSERT_TRUE (nolUiShortcuts::writeShortcutsEnabled (&state, nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), false));

    VornaAudioProcessor later;
    VornaAudioProcessorEditor laterEditor (later);
    EXPECT_EQ (later.getKeyboardShortcutSwitch().word().load(), 2);
}

TEST_F (Shortcuts, TheStandaloneWrapperNeitherSyncsNorIsSynced)
{
    // The wrapper type applies to the next processor created, so it is reset right after
    // construction and later processors stay undefined.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    VornaAudioProcessor standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (standalone.wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    VornaAudioProcessorEditor standaloneEditor (standalone);
    // The standalone editor is absent from the shared registry. A click in it leaves the first
    // processor as it was, and a click in the first editor leaves the standalone processor as it
    // was.
    EXPECT_FALSE (nolUiShortcuts::getShortcutsRegistry().contains (EditorAccess::shortcutsSubscription (standaloneEditor)));

    const int before = processor->getKeyboardShortcutSwitch().word().load();
    EditorAccess::shortcutsButton (standaloneEditor).triggerClick();
    vornaTest::runPostedCalls();
    EXPECT_EQ (processor->getKeyboardShortcutSwitch().word().load(), before) << "no live sync out of the standalone window";

    const int standaloneBefore = standalone.getKeyboardShortcutSwitch().word().load();
    EditorAccess::shortcutsButton (*editor).triggerClick();
    vornaTest::runPostedCalls();
    EXPECT_EQ (standalone.getKeyboardShortcutSwitch().word().load(), standaloneBefore) << "nor into it";
}
