// The editor under a home folder whose path is not UTF-8: presets and the per-user files are unavailable,
// every preset action reports its failure with the dialogs' own messages, and nothing is created there.

#include "PresetEditorTestSupport.h"
#include "ScopedLatin1Home.h"

#include "processor/presets/ShippedPresetSync.h"
#include "ui/editor/shortcuts/ShortcutSwitchButton.h"

#include <memory>

namespace
{
class UnusableHomeEditor : public vornaTest::PresetEditorFixture
{
protected:
    void SetUp() override
    {
        home = std::make_unique<vornaTest::ScopedLatin1Home>();
        ASSERT_TRUE (home->wasCreated());
        EditorFixture::SetUp(); // the preset fixture's own set-up would clear a user folder there is none of
    }

    void TearDown() override
    {
        PresetEditorFixture::TearDown();
        home.reset();
    }

    void expectTopDialog (const juce::String& title, const juce::String& message)
    {
        EXPECT_EQ (topTitle(), title);
        EXPECT_EQ (topMessage(), message);
        answerTopDialog (true);
        EXPECT_TRUE (waitForDialogs (0));
    }

    std::unique_ptr<vornaTest::ScopedLatin1Home> home;
};

const juce::String tryAgainLoading ("We couldn't load this preset. Please try again.");
} // namespace

TEST_F (UnusableHomeEditor, EveryPresetActionFailsWithItsMessage)
{
    ASSERT_FALSE (store().isAvailable());
    const auto drive = parameter ("vornaDrive").getValue();

    // The list holds only the default's entry, which can't load.
    for (const int step : { 1, -1 })
    {
        EditorAccess::navigator (*editor).stepPreset (step);
        expectTopDialog ("Preset not loaded", tryAgainLoading);
    }

    EditorAccess::presetMenu (*editor).showPresetMenu();
    auto* content = menuContent();
    ASSERT_NE (content, nullptr);
    content->resized();
    EXPECT_TRUE (content->getWarningLabel().isVisible());
    EditorAccess::presetMenu (*editor).closeOpenMenus();
    vornaTest::runPostedCalls(); // the closed box has gone

    EditorAccess::navigator (*editor).loadPresetByTag ("User/Song");
    expectTopDialog ("Preset not loaded", tryAgainLoading);

    EditorAccess::presetActions (*editor).showSavePresetDialog();
    enterName ("Song");
    EXPECT_TRUE (waitForDialogs (1));
    expectTopDialog ("Preset not saved", "We couldn't save your preset. Please try again.");

    // A project may name a user preset: deleting it must not pass for done.
    EditorAccess::presetActions (*editor).deleteCurrentPreset (NolDialog::resultConfirm, "User/Song");
    expectTopDialog ("Delete Preset", "We couldn't delete this preset. Please try again.");

    EXPECT_EQ (parameter ("vornaDrive").getValue(), drive);
    EXPECT_EQ (home->contents(), std::vector<std::string>());
}

TEST_F (UnusableHomeEditor, TheShortcutSwitchStillTogglesButWritesNothing)
{
    auto& state = processor->getKeyboardShortcutSwitch().word();
    const bool before = (state.load() & 1) != 0;

    nolUiShortcuts::toggleShortcutsSwitch (*processor, EditorAccess::shortcutsButton (*editor));
    EXPECT_EQ ((state.load() & 1) != 0, ! before);
    EXPECT_EQ (home->contents(), std::vector<std::string>());
}
