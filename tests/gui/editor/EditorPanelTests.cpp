// What the editor's buttons do, its panels, the click that closes the info panel, and the flashes.

#include "ChildProcessSupport.h"
#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"

using vornaTest::EditorFixture;
using vornaTest::runMessageLoop;
namespace ParamIds = nolSig::ParamIds;

TEST_F (EditorFixture, SlotButtonsSwitchTheProcessorsSlot)
{
    editor->slotBButton.triggerClick();
    pumpUntil ([this] { return ! processor->getSlotBank().isStateA(); }, 500);
    EXPECT_FALSE (processor->getSlotBank().isStateA());
    EXPECT_EQ (editor->currentSlot, 1);
    EXPECT_TRUE (editor->slotBButton.isActive());
    EXPECT_FALSE (editor->slotAButton.isActive());

    editor->slotAButton.triggerClick();
    pumpUntil ([this] { return processor->getSlotBank().isStateA(); }, 500);
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_EQ (editor->currentSlot, 0);
    EXPECT_TRUE (editor->slotAButton.isActive());
}

TEST_F (EditorFixture, ASwitchTheProcessorRefusesLeavesTheButtonsOnTheActiveSlot)
{
    // Before a host first prepares it, the processor has nothing stored for slot B and stays on A.
    closeEditor();
    processor = std::make_unique<VornaAudioProcessor>();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

    editor->slotBButton.triggerClick();
    runMessageLoop (100);
    EXPECT_TRUE (processor->getSlotBank().isStateA());
    EXPECT_EQ (editor->currentSlot, 0);
    EXPECT_TRUE (editor->slotAButton.isActive());
    EXPECT_FALSE (editor->slotBButton.isActive());
}

TEST_F (EditorFixture, AnEditorOpenedOnSlotBShowsSlotB)
{
    closeEditor();
    processor->getSlotBank().switchToSlotB();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

    EXPECT_EQ (editor->currentSlot, 1);
    EXPECT_TRUE (editor->slotBButton.isActive());
    EXPECT_FALSE (editor->slotAButton.isActive());
}

TEST_F (EditorFixture, PresetArrowsStepThroughTheSortedListAndWrap)
{
    editor->refreshPresetList();
    const auto& list = editor->presetList;
    ASSERT_GE (list.size(), 2u);

    auto indexOfCurrent = [this] {
        const auto tag = editor->slotMirror[(size_t) editor->currentSlot].presetTag;

        for (size_t i = 0; i < editor->presetList.size(); ++i)
            if (editor->presetList[i].tag == tag)
                return (int) i;

        return -1;
    };

    const int start = indexOfCurrent();
    ASSERT_GE (start, 0);
    const int n = (int) list.size();

    editor->nextPresetButton.triggerClick();
    pumpUntil ([&] { return indexOfCurrent() == (start + 1) % n; }, 500);
    EXPECT_EQ (indexOfCurrent(), (start + 1) % n);

    editor->prevPresetButton.triggerClick();
    editor->prevPresetButton.triggerClick();
    pumpUntil ([&] { return indexOfCurrent() == (start + n - 1) % n; }, 500);
    EXPECT_EQ (indexOfCurrent(), (start + n - 1) % n);

    // The loaded preset names the slot and shows clean.
    juce::String tagA, tagB;
    processor->getSlotBank().getSlotPresetTags (tagA, tagB);
    EXPECT_EQ (tagA, list[(size_t) ((start + n - 1) % n)].tag);
    EXPECT_FALSE (editor->presetDisplay.getButtonText().contains ("*"));
}

TEST_F (EditorFixture, PresetLoadsKeepTheBypass)
{
    parameter (ParamIds::bypassOn).setValueNotifyingHost (1.0f);
    editor->loadPresetByTag ("Factory/Heat");
    EXPECT_GT (parameter (ParamIds::bypassOn).getValue(), 0.5f);
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Heat ");
}

TEST_F (EditorFixture, InfoButtonsOpenTheirLinksAndToggleTheShortcutSwitch)
{
    juce::StringArray opened;
    editor->openLink = [&] (const juce::URL& url) { opened.add (url.toString (false)); };

    editor->manualButton.triggerClick();
    editor->websiteButton.triggerClick();
    pumpUntil ([&] { return opened.size() == 2; }, 500);
    ASSERT_EQ (opened.size(), 2);
    EXPECT_TRUE (opened[0].startsWith ("https://"));
    EXPECT_NE (opened[0], opened[1]);

    const bool before = processor->getKeyboardShortcutSwitch().isEnabled();
    EXPECT_EQ (editor->shortcutsButton.getToggleState(), before);
    editor->shortcutsButton.triggerClick();
    pumpUntil ([&] { return (processor->getKeyboardShortcutSwitch().isEnabled()) != before; }, 500);
    EXPECT_NE (processor->getKeyboardShortcutSwitch().isEnabled(), before);
    EXPECT_NE (editor->shortcutsButton.getToggleState(), before);
}

TEST_F (EditorFixture, InfoLinksOnAMachineWithoutABrowserLeaveNoDefunctProcess)
{
    // The editor as a host makes it, with its own opener.
    closeEditor();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);
    const auto bin = vornaTest::getTestHome().getChildFile ("no-browser-bin");
    const auto calls = bin.getChildFile ("calls");

    {
        // No opener on the PATH at all.
        bin.createDirectory();
        const vornaTest::ScopedSearchPath path (bin);

        for (int i = 0; i < 4; ++i)
            (i % 2 == 0 ? editor->manualButton : editor->websiteButton).triggerClick();

        runMessageLoop (200);
        EXPECT_EQ (vornaTest::countZombieChildren(), 0);
    }

    {
        // An opener that finds no browser and gives up at once.
        vornaTest::writeScript (bin, "xdg-open", "echo \"$1\" >> '" + calls.getFullPathName() + "'\nexit 3");
        const vornaTest::ScopedSearchPath path (bin);

        for (int i = 0; i < 4; ++i)
            (i % 2 == 0 ? editor->manualButton : editor->websiteButton).triggerClick();

        EXPECT_TRUE (pumpUntil ([&] { return juce::StringArray::fromLines (calls.loadFileAsString().trim()).size() == 4; }));
        // Two addresses, each opened twice, in whatever order the openers got to write.
        auto opened = juce::StringArray::fromLines (calls.loadFileAsString().trim());
        opened.sort (false);
        ASSERT_EQ (opened.size(), 4);
        EXPECT_TRUE (opened[0].startsWith ("https://")) << opened[0];
        EXPECT_EQ (opened[0], opened[1]);
        EXPECT_EQ (opened[2], opened[3]);
        EXPECT_NE (opened[1], opened[2]);
        EXPECT_TRUE (pumpUntil ([] { return vornaTest::countZombieChildren() == 0; }, 2000))
            << vornaTest::countZombieChildren() << " defunct";
    }

    bin.deleteRecursively();
}

TEST_F (EditorFixture, SettingsToggleOpensAndClosesTheSettingsPanel)
{
    editor->settingsToggleButton.triggerClick();
    pumpUntil ([this] { return editor->settingsPanel.isVisible(); }, 500);
    EXPECT_TRUE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsToggleButton.getButtonText(), "-");

    editor->settingsToggleButton.triggerClick();
    pumpUntil ([this] { return ! editor->settingsPanel.isVisible(); }, 500);
    EXPECT_FALSE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsToggleButton.getButtonText(), "+");

    // Hiding a hidden panel only sets the text.
    editor->setSettingsPanelVisible (false);
    EXPECT_FALSE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsToggleButton.getButtonText(), "+");
}

TEST_F (EditorFixture, SaturationPanelShowsTheCurrentScalesAndTogglesBack)
{
    processor->setBiteSaturationScale (4.0f);
    EXPECT_TRUE (editor->toggleSaturationPanel());
    EXPECT_TRUE (editor->saturationPanel.isVisible());
    EXPECT_DOUBLE_EQ (editor->biteSaturationSlider.getValue(), 4.0);

    EXPECT_TRUE (editor->toggleSaturationPanel());
    EXPECT_FALSE (editor->saturationPanel.isVisible());
    EXPECT_FLOAT_EQ (processor->getBiteSaturationScale(), 4.0f);
}

TEST_F (EditorFixture, AClickElsewhereClosesTheInfoPanelExactlyOnce)
{
    show();
    editor->logoHitbox.triggerClick();
    pumpUntil ([this] { return editor->infoPanel.isVisible(); }, 500);
    ASSERT_TRUE (editor->infoPanel.isVisible());
    EXPECT_TRUE (editor->mouseCloserRegistered);

    // A press on the pedal reaches both the editor and the global closer.
    const auto press = mouseEvent (*editor, { 400.0f, 480.0f });
    editor->mouseDown (press);
    editor->mouseCloser.mouseDown (press);
    runMessageLoop (300);

    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_FALSE (editor->mouseCloserRegistered);
}

TEST_F (EditorFixture, ClicksInsideTheInfoPanelOrOnTheLogoDoNotCloseIt)
{
    show();
    editor->toggleInfoPanel();
    ASSERT_TRUE (editor->infoPanel.isVisible());

    EXPECT_FALSE (editor->shouldCloseInfoPanelAt (editor->infoPanel.getScreenBounds().getCentre()));
    EXPECT_FALSE (editor->shouldCloseInfoPanelAt (editor->logoHitbox.getScreenBounds().getCentre()));
    EXPECT_TRUE (editor->shouldCloseInfoPanelAt (editor->bypassButton.getScreenBounds().getCentre()));

    editor->dialogCount = 1; // an open dialog keeps it
    EXPECT_FALSE (editor->shouldCloseInfoPanelAt (editor->bypassButton.getScreenBounds().getCentre()));
    editor->dialogCount = 0;
}

TEST_F (EditorFixture, BarButtonsFlashBeforeTheyActButThePresetDisplayDoesNot)
{
    struct Case
    {
        juce::Button* button;
        juce::Component* parent;
    };

    for (auto c : { Case { &editor->slotBButton, editor.get() }, Case { &editor->settingsToggleButton, editor.get() },
                    Case { &editor->phaseButton, &editor->settingsPanel }, Case { &editor->manualButton, &editor->infoPanel } })
    {
        SCOPED_TRACE (c.button->getButtonText());
        editor->buttonFlashOverlay.setVisible (false);
        c.button->triggerClick();
        pumpUntil ([this] { return editor->buttonFlashOverlay.isVisible(); }, 500);
        EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
        EXPECT_EQ (editor->buttonFlashOverlay.getParentComponent(), c.parent);
        EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), c.button->getBounds());
    }

    auto* flashParent = editor->buttonFlashOverlay.getParentComponent();
    const auto flashBounds = editor->buttonFlashOverlay.getBounds();
    editor->presetDisplay.triggerClick();
    runMessageLoop (30);
    EXPECT_EQ (editor->buttonFlashOverlay.getParentComponent(), flashParent);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), flashBounds);
}

TEST_F (EditorFixture, FlashSlotButtonPicksTheOtherSlotForAnUnknownOne)
{
    editor->flashSlotButton (-1);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotBButton.getBounds());
    editor->flashSlotButton (0);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotAButton.getBounds());
}

TEST_F (EditorFixture, GTogglesTheSaturationPanel)
{
    auto* listener = editor->keyListener.get();
    ASSERT_NE (listener, nullptr);

    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('g', {}, 'g'), editor.get()));
    EXPECT_TRUE (editor->saturationPanel.isVisible());
    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('G', juce::ModifierKeys::shiftModifier, 'G'), editor.get()));
    EXPECT_FALSE (editor->saturationPanel.isVisible());

    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('g', juce::ModifierKeys::ctrlModifier, 'g'), editor.get()));
}
