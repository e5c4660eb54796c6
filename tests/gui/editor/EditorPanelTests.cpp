// What the editor's buttons do, its panels, the click that closes the info panel, and the flashes.

#include "ChildProcessSupport.h"
#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"

using vornaTest::EditorFixture;
namespace ParamIds = nolSig::ParamIds;

// A click on B must reach the processor's slot bank. Once it does, the editor's slot index must
// read 1 and only B's button must be active. The test waits with pumpUntil until the bank reports
// the change before checking.
TEST_F (EditorFixture, SlotButtonsSwitchTheProcessorsSlot)
{
    EditorAccess::slotBButton (*editor).triggerClick();
    pumpUntil ([this] { return ! processor->getSlotBank().isStateA(); });
    EXPECT_FALSE (processor->getSlotBank().isStateA());
    EXPECT_EQ (EditorAccess::currentSlot (*editor), 1);
    EXPECT_TRUE (EditorAccess::slotBButton (*editor).isActive());
    EXPECT_FALSE (EditorAccess::slotAButton (*editor).isActive());

    // Switching back must give index 0 and make A's button active again.
    EditorAccess::slotAButton (*editor).triggerClick();
    pumpUntil ([this] { return processor->getSlotBank().isStateA(); });
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_EQ (EditorAccess::currentSlot (*editor), 0);
    EXPECT_TRUE (EditorAccess::slotAButton (*editor).isActive());
}

TEST_F (EditorFixture, ASwitchTheProcessorRefusesLeavesTheButtonsOnTheActiveSlot)
{
    // Before a host first prepares it, the processor has nothing stored for slot B and stays on A.
    closeEditor();
    // Replaces the fixture's processor with a new, never-prepared one, and builds the editor on
    // it.
    processor = std::make_unique<VornaAudioProcessor>();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

    EditorAccess::slotBButton (*editor).triggerClick();
    vornaTest::runPostedCalls(); // the click has been handled
    // The refused switch must leave the processor, the editor's slot index and both buttons on A.
    // So the buttons follow the processor's slot, not the click.
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_EQ (EditorAccess::currentSlot (*editor), 0);
    EXPECT_TRUE (EditorAccess::slotAButton (*editor).isActive());
    EXPECT_FALSE (EditorAccess::slotBButton (*editor).isActive());
}

// An editor constructed after the processor has already moved to slot B must read B on
// construction: index 1 with B's button active.
TEST_F (EditorFixture, AnEditorOpenedOnSlotBShowsSlotB)
{
    closeEditor();
    processor->getSlotBank().switchToSlotB();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

    EXPECT_EQ (EditorAccess::currentSlot (*editor), 1);
    EXPECT_TRUE (EditorAccess::slotBButton (*editor).isActive());
    EXPECT_FALSE (EditorAccess::slotAButton (*editor).isActive());
}

TEST_F (EditorFixture, PresetArrowsStepThroughTheSortedListAndWrap)
{
    EditorAccess::navigator (*editor).refreshPresetList();
    const auto& list = EditorAccess::presetList (*editor);
    ASSERT_GE (list.size(), 2u);

    // Finds the current slot's preset tag in the editor's list and returns its index, or -1 if the
    // tag is not listed.
    auto indexOfCurrent = [this] {
        const auto tag = EditorAccess::slotMirror (*editor, (size_t) EditorAccess::currentSlot (*editor)).presetTag;

        for (size_t i = 0; i < EditorAccess::presetList (*editor).size(); ++i)
            if (EditorAccess::presetList (*editor)[i].tag == tag)
                return (int) i;

        return -1;
    };

    const int start = indexOfCurrent();
    ASSERT_GE (start, 0);
    // Both sizes are taken as int so that the modulo arithmetic below stays signed.
    const int n = (int) list.size();

    // One step forward, then two back, nets one step back from the start. With start 0 and n 5:
    // next gives 1, then two prevs give 4 = (0 + 5 - 1) % 5. Adding n before subtracting keeps the
    // left operand of % non-negative, since C++ % of a negative int is negative.
    EditorAccess::nextPresetButton (*editor).triggerClick();
    pumpUntil ([&] { return indexOfCurrent() == (start + 1) % n; });
    EXPECT_EQ (indexOfCurrent(), (start + 1) % n);

    EditorAccess::prevPresetButton (*editor).triggerClick();
    EditorAccess::prevPresetButton (*editor).triggerClick();
    pumpUntil ([&] { return indexOfCurrent() == (start + n - 1) % n; });
    EXPECT_EQ (indexOfCurrent(), (start + n - 1) % n);

    // The loaded preset names the slot and shows clean.
    juce::String tagA, tagB;
    // Reads both slots' tags from the processor. Slot A's tag must equal the list entry that was
    // loaded.
    processor->getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, list[(size_t) ((start + n - 1) % n)].tag);
    EXPECT_FALSE (EditorAccess::presetDisplay (*editor).getButtonText().contains ("*"));
}

// Bypass is on before the load and must still be on after it. No pumping is needed, since the load
// and the display text are checked right after the call. The display text carries a leading and a
// trailing space.
TEST_F (EditorFixture, PresetLoadsKeepTheBypass)
{
    parameter (ParamIds::bypassOn).setValueNotifyingHost (1.0f);
    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    EXPECT_GT (parameter (ParamIds::bypassOn).getValue(), 0.5f);
    EXPECT_EQ (EditorAccess::presetDisplay (*editor).getButtonText(), " Heat ");
}

TEST_F (EditorFixture, InfoButtonsOpenTheirLinksAndToggleTheShortcutSwitch)
{
    juce::StringArray opened;
    // Replaces the editor's link opener with a recorder, so the clicks only collect URL strings
    // and launch nothing.
    EditorAccess::openLink (*editor) = [&] (const juce::URL& url) { opened.add (url.toString (false)); };

    EditorAccess::manualButton (*editor).triggerClick();
    EditorAccess::websiteButton (*editor).triggerClick();
    pumpUntil ([&] { return opened.size() == 2; });
    ASSERT_EQ (opened.size(), 2);
    // Only the scheme is checked; the two buttons must open different addresses.
    EXPECT_TRUE (opened[0].startsWith ("https://"));
    EXPECT_NE (opened[0], opened[1]);

    // The shortcuts button's toggle state must match the processor's switch before the click, and
    // both must flip after it.
    const bool before = processor->getKeyboardShortcutSwitch().isEnabled();
    EXPECT_EQ (EditorAccess::shortcutsButton (*editor).getToggleState(), before);
    EditorAccess::shortcutsButton (*editor).triggerClick();
    pumpUntil ([&] { return (processor->getKeyboardShortcutSwitch().isEnabled()) != before; });
    EXPECT_NE (processor->getKeyboardShortcutSwitch().isEnabled(), before);
    EXPECT_NE (EditorAccess::shortcutsButton (*editor).getToggleState(), before);
}

TEST_F (EditorFixture, InfoLinksOnAMachineWithoutABrowserLeaveNoDefunctProcess)
{
    // The editor as a host makes it, with its own opener.
    closeEditor();
    // A new editor is made here so it carries its own link opener rather than the recorder another
    // test might install.
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);
    const auto bin = vornaTest::getTestHome().getChildFile ("no-browser-bin");
    const auto calls = bin.getChildFile ("calls");

    {
        // No opener on the PATH at all.
        bin.createDirectory();
        // For this block the search path holds only the empty bin directory, so no opener program
        // can be found.
        const vornaTest::ScopedSearchPath path (bin);

        // Four clicks alternate: i = 0 and 2 press the manual button, 1 and 3 the website button.
        for (int i = 0; i < 4; ++i)
            (i % 2 == 0 ? EditorAccess::manualButton (*editor) : EditorAccess::websiteButton (*editor)).triggerClick();

        vornaTest::runPostedCalls(); // the clicks have been handled
        // Even when no opener can be started, no exited child may remain unreaped.
        EXPECT_EQ (vornaTest::countZombieChildren(), 0);
    }

    {
        // An opener that finds no browser and gives up at once.
        vornaTest::writeScript (bin, "xdg-open", "echo \"$1\" >> '" + calls.getFullPathName() + "'\nexit 3");
        // The script appends its first argument to the calls file and exits with status 3,
        // standing for an opener that finds no browser.
        const vornaTest::ScopedSearchPath path (bin);

        for (int i = 0; i < 4; ++i)
            (i % 2 == 0 ? EditorAccess::manualButton (*editor) : EditorAccess::websiteButton (*editor)).triggerClick();

        // Waits until the four openers have each written their line; trim() drops the final
        // newline, so no empty last line is counted.
        EXPECT_TRUE (pumpUntil ([&] { return juce::StringArray::fromLines (calls.loadFileAsString().trim()).size() == 4; }));
        // Two addresses, each opened twice, in whatever order the openers got to write.
        auto opened = juce::StringArray::fromLines (calls.loadFileAsString().trim());
        // Sorting puts equal addresses next to each other. Two addresses opened twice each then
        // give [0] == [1], [2] == [3] and [1] != [2], whatever order the scripts wrote in.
        opened.sort (false);
        ASSERT_EQ (opened.size(), 4);
        EXPECT_TRUE (opened[0].startsWith ("https://")) << opened[0];
        EXPECT_EQ (opened[0], opened[1]);
        EXPECT_EQ (opened[2], opened[3]);
        EXPECT_NE (opened[1], opened[2]);
        // Each opener exited with status 3; the test waits until every one has been reaped.
        EXPECT_TRUE (pumpUntil ([] { return vornaTest::countZombieChildren() == 0; }))
            << vornaTest::countZombieChildren() << " defunct";
    }

    // Removes the directory, the script and the calls file so later tests start without them.
    bin.deleteRecursively();
}

// The toggle's text shows the panel state: "-" while the panel is open, "+" while it is closed.
TEST_F (EditorFixture, SettingsToggleOpensAndClosesTheSettingsPanel)
{
    EditorAccess::settingsToggleButton (*editor).triggerClick();
    pumpUntil ([this] { return EditorAccess::settingsPanel (*editor).isVisible(); });
    EXPECT_TRUE (EditorAccess::settingsPanel (*editor).isVisible());
    EXPECT_EQ (EditorAccess::settingsToggleButton (*editor).getButtonText(), "-");

    EditorAccess::settingsToggleButton (*editor).triggerClick();
    pumpUntil ([this] { return ! EditorAccess::settingsPanel (*editor).isVisible(); });
    EXPECT_FALSE (EditorAccess::settingsPanel (*editor).isVisible());
    EXPECT_EQ (EditorAccess::settingsToggleButton (*editor).getButtonText(), "+");

    // Hiding a hidden panel only sets the text.
    editor->setSettingsPanelVisible (false);
    // Calling setSettingsPanelVisible (false) on an already hidden panel must keep it hidden and
    // leave the text "+".
    EXPECT_FALSE (EditorAccess::settingsPanel (*editor).isVisible());
    EXPECT_EQ (EditorAccess::settingsToggleButton (*editor).getButtonText(), "+");
}

TEST_F (EditorFixture, SaturationPanelShowsTheCurrentScalesAndTogglesBack)
{
    // The scale is set on the processor before the panel opens, so the slider must read the
    // processor's current value on opening. toggleSaturationPanel returns true both times, and
    // closing must not change the processor's value.
    processor->setBiteSaturationScale (4.0f);
    EXPECT_TRUE (EditorAccess::panels (*editor).toggleSaturationPanel());
    EXPECT_TRUE (EditorAccess::saturationPanel (*editor).isVisible());
    EXPECT_DOUBLE_EQ (EditorAccess::biteSaturationSlider (*editor).getValue(), 4.0);

    EXPECT_TRUE (EditorAccess::panels (*editor).toggleSaturationPanel());
    EXPECT_FALSE (EditorAccess::saturationPanel (*editor).isVisible());
    EXPECT_FLOAT_EQ (processor->getBiteSaturationScale(), 4.0f);
}

TEST_F (EditorFixture, AClickElsewhereClosesTheInfoPanelExactlyOnce)
{
    // Shown on screen so the info panel and the global mouse closer act as they would in a real
    // window.
    show();
    EditorAccess::logoHitbox (*editor).triggerClick();
    pumpUntil ([this] { return EditorAccess::infoPanel (*editor).isVisible(); });
    ASSERT_TRUE (EditorAccess::infoPanel (*editor).isVisible());
    // The global closer is registered only while the panel is open and must be unregistered once
    // it closes.
    EXPECT_TRUE (EditorAccess::mouseCloserRegistered (*editor));

    // A press on the pedal reaches both the editor and the global closer.
    const auto press = mouseEvent (*editor, { 400.0f, 480.0f });
    // The same press goes to both handlers, as one real click reaches both. After the posted work
    // runs, the panel must be closed and the closer gone.
    editor->mouseDown (press);
    EditorAccess::mouseCloser (*editor).mouseDown (press);
    vornaTest::runPostedCalls(); // the closes they posted have run

    EXPECT_FALSE (EditorAccess::infoPanel (*editor).isVisible());
    EXPECT_FALSE (EditorAccess::mouseCloserRegistered (*editor));
}

TEST_F (EditorFixture, ClicksInsideTheInfoPanelOrOnTheLogoDoNotCloseIt)
{
    show();
    EditorAccess::panels (*editor).toggleInfoPanel();
    ASSERT_TRUE (EditorAccess::infoPanel (*editor).isVisible());

    // The panel itself, a button inside it and the logo hitbox that opens it must not close it; a
    // control outside, here the bypass button, must.
    EXPECT_FALSE (EditorAccess::panels (*editor).shouldCloseInfoPanelFor (&EditorAccess::infoPanel (*editor)));
    EXPECT_FALSE (EditorAccess::panels (*editor).shouldCloseInfoPanelFor (&EditorAccess::manualButton (*editor)));
    EXPECT_FALSE (EditorAccess::panels (*editor).shouldCloseInfoPanelFor (&EditorAccess::logoHitbox (*editor)));
    EXPECT_TRUE (EditorAccess::panels (*editor).shouldCloseInfoPanelFor (&EditorAccess::bypassButton (*editor)));

    // Any open dialog blocks the close even for an outside click. The count goes back to 0
    // afterwards.
    EditorAccess::dialogCount (*editor) = 1; // an open dialog keeps it
    EXPECT_FALSE (EditorAccess::panels (*editor).shouldCloseInfoPanelFor (&EditorAccess::bypassButton (*editor)));
    EditorAccess::dialogCount (*editor) = 0;
}

TEST_F (EditorFixture, BarButtonsFlashBeforeTheyActButThePresetDisplayDoesNot)
{
    struct Case
    {
        juce::Button* button;
        juce::Component* parent;
    };

    // Each case pairs a button with the parent it sits in, covering the editor, the settings panel
    // and the info panel.
    for (auto c : { Case { &EditorAccess::slotBButton (*editor), editor.get() }, Case { &EditorAccess::settingsToggleButton (*editor), editor.get() },
                    Case { &EditorAccess::phaseButton (*editor), &EditorAccess::settingsPanel (*editor) }, Case { &EditorAccess::manualButton (*editor), &EditorAccess::infoPanel (*editor) } })
    {
        SCOPED_TRACE (c.button->getButtonText());
        // Hidden first, so a visible overlay afterwards can only come from this click.
        EditorAccess::buttonFlashOverlay (*editor).setVisible (false);
        c.button->triggerClick();
        pumpUntil ([this] { return EditorAccess::buttonFlashOverlay (*editor).isVisible(); });
        EXPECT_TRUE (EditorAccess::buttonFlashOverlay (*editor).isVisible());
        // The overlay moves into the clicked button's own parent and takes the button's bounds,
        // which are in that same parent's coordinates.
        EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getParentComponent(), c.parent);
        EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), c.button->getBounds());
    }

    // After the loop the overlay still sits on the last case's button. A click on the preset
    // display must leave its parent and bounds unchanged.
    auto* flashParent = EditorAccess::buttonFlashOverlay (*editor).getParentComponent();
    const auto flashBounds = EditorAccess::buttonFlashOverlay (*editor).getBounds();
    EditorAccess::presetDisplay (*editor).triggerClick();
    vornaTest::runPostedCalls(); // the click has been handled
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getParentComponent(), flashParent);
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), flashBounds);
}

TEST_F (EditorFixture, FlashSlotButtonPicksTheOtherSlotForAnUnknownOne)
{
    // -1 is not a slot index, and the flash lands on B's button; 0 flashes A's button.
    EditorAccess::panels (*editor).flashSlotButton (-1);
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), EditorAccess::slotBButton (*editor).getBounds());
    EditorAccess::panels (*editor).flashSlotButton (0);
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), EditorAccess::slotAButton (*editor).getBounds());
}

TEST_F (EditorFixture, GTogglesTheSaturationPanel)
{
    auto* listener = EditorAccess::keyListener (*editor).get();
    ASSERT_NE (listener, nullptr);

    // g opens the panel and shift-G closes it again. Both presses report handled. With Ctrl held,
    // the listener reports the key unhandled, so the key is left to others.
    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('g', {}, 'g'), editor.get()));
    EXPECT_TRUE (EditorAccess::saturationPanel (*editor).isVisible());
    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('G', juce::ModifierKeys::shiftModifier, 'G'), editor.get()));
    EXPECT_FALSE (EditorAccess::saturationPanel (*editor).isVisible());

    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('g', juce::ModifierKeys::ctrlModifier, 'g'), editor.get()));
}
