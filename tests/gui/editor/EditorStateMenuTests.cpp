// The A/B state menu: its items, copying between slots and instances through the state clipboard, reset, and
// how the menu closes.

#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/clipboard/SlotTreeValues.h"
#include "ui/editor/clipboard/StateClipboard.h"

#include <thread>

using vornaTest::EditorFixture;
using vornaTest::runMessageLoop;
namespace ids = nolSig::ParamIds;

namespace
{
// Each test starts with the editor shown and an empty state clipboard. The clipboard is cleared
// again in TearDown because the tests show it is shared between instances, and a state left in it
// would enable Paste in the next test.
class StateMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Cleared before the editor is shown, so the first menu opened finds nothing to paste. The
        // first test relies on Paste starting disabled.
        getStateClipboard().clear();
        show();
    }

    void TearDown() override
    {
        getStateClipboard().clear();
        EditorFixture::TearDown();
    }

    // Right-clicks button A for slot 0 and button B for any other slot, then pumps until the
    // editor holds a call-out. If none appears within pumpUntil's timeout, the dynamic_cast of a
    // null component returns null, and callers assert on that.
    juce::CallOutBox* openMenu (VornaAudioProcessorEditor& e, int slot)
    {
        click (slot == 0 ? EditorAccess::slotAButton (e) : EditorAccess::slotBButton (e), juce::ModifierKeys::rightButtonModifier);
        pumpUntil ([&] { return EditorAccess::stateMenuCallout (e) != nullptr; });
        return dynamic_cast<juce::CallOutBox*> (EditorAccess::stateMenuCallout (e).getComponent());
    }

    // The box's first child is the menu, and its BarButton children, in child order, are the
    // items. A box with no child gives an empty vector, so the size checks in the callers fail
    // instead of indexing out of range.
    static std::vector<BarButton*> itemsOf (juce::CallOutBox& box)
    {
        std::vector<BarButton*> items;
        auto* menu = box.getNumChildComponents() > 0 ? box.getChildComponent (0) : nullptr;

        for (int i = 0; menu != nullptr && i < menu->getNumChildComponents(); ++i)
            if (auto* b = dynamic_cast<BarButton*> (menu->getChildComponent (i)))
                items.push_back (b);

        return items;
    }

    // Opens the slot's menu in the editor and clicks the item.
    void choose (VornaAudioProcessorEditor& e, int slot, int item)
    {
        auto* box = openMenu (e, slot);
        ASSERT_NE (box, nullptr);
        auto items = itemsOf (*box);
        ASSERT_EQ (items.size(), 4u);
        // Clicking a disabled item would do nothing, so the test stops here and prints the item's
        // text.
        ASSERT_TRUE (items[(size_t) item]->isEnabled()) << items[(size_t) item]->getButtonText();
        // Hidden first so that a visible overlay after the click can only come from this choice.
        // Several tests read the flash as the sign that the action worked.
        EditorAccess::buttonFlashOverlay (e).setVisible (false);
        items[(size_t) item]->triggerClick();
        // Waits until the callout is gone, so the next step sees the action's result and a later
        // openMenu cannot pick up this box.
        pumpUntil ([&] { return EditorAccess::stateMenuCallout (e) == nullptr; });
    }

    // Reads a parameter in its own units by passing its 0..1 value back through the parameter's
    // range. The id must name an existing parameter, because param is used without a check.
    float value (VornaAudioProcessor& p, const char* id)
    {
        auto* param = p.getParameterState().getParameter (id);
        return param->convertFrom0to1 (param->getValue());
    }

    // Goes through setValueNotifyingHost, the path a host edit takes. The tests rely on this to
    // make the active slot dirty.
    static void set (VornaAudioProcessor& p, const char* id, float v)
    {
        auto* param = p.getParameterState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (v));
    }

    // Each value is the item's index in itemsOf order: copyToOther 0, copyState 1, pasteState 2,
    // reset 3. This matches the texts checked in the first test.
    enum Item
    {
        copyToOther,
        copyState,
        pasteState,
        reset
    };
};
} // namespace

TEST_F (StateMenu, ShowsFourStackedItemsWithPasteOnlyForAUsableClipboard)
{
    for (int slot : { 0, 1 })
    {
        auto* box = openMenu (*editor, slot);
        ASSERT_NE (box, nullptr);
        const auto items = itemsOf (*box);
        ASSERT_EQ (items.size(), 4u);

        // A height of 128 is four rows of 32, stacked at y 0, 32, 64 and 96 as the loop below
        // checks.
        EXPECT_EQ (box->getChildComponent (0)->getWidth(), 160);
        EXPECT_EQ (box->getChildComponent (0)->getHeight(), 128);
        EXPECT_EQ (items[0]->getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (items[1]->getButtonText(), "Copy state");
        EXPECT_EQ (items[2]->getButtonText(), "Paste state");
        EXPECT_EQ (items[3]->getButtonText(), "Reset to default");

        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ (items[i]->getBounds(), juce::Rectangle<int> (0, 32 * (int) i, 160, 32));

        // Only the outer corners are rounded: the top corners on the first item and the bottom
        // corners on the last.
        const auto top = items[0]->getRoundedCorners(), bottom = items[3]->getRoundedCorners();
        EXPECT_TRUE (top.topLeft && top.topRight && ! top.bottomLeft && ! top.bottomRight);
        EXPECT_TRUE (! bottom.topLeft && ! bottom.topRight && bottom.bottomLeft && bottom.bottomRight);
        EXPECT_EQ (&box->getLookAndFeel(), EditorAccess::calloutLookAndFeel (*editor).get());
        EXPECT_FALSE (items[2]->isEnabled()) << "nothing to paste yet";
        // Closed directly rather than through an item, so the next slot's openMenu finds a new
        // box.
        EditorAccess::stateMenu (*editor).closeStateMenu();
    }

    // An 11-byte blob that is not a state. Paste stays disabled, so Paste depends on the clipboard
    // being readable, not merely non-empty.
    getStateClipboard().write ({ juce::MemoryBlock ("not a state", 11), "User/X", false, false, {} });
    auto* box = openMenu (*editor, 0);
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (itemsOf (*box)[2]->isEnabled()) << "an unreadable clipboard";
    EditorAccess::stateMenu (*editor).closeStateMenu();

    // Copies slot A through the menu's own call, without any UI, and then checks that Paste is
    // enabled from slot B's menu.
    ASSERT_TRUE (EditorAccess::stateMenu (*editor).copySlotStateToClipboard (0));
    box = openMenu (*editor, 1);
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (itemsOf (*box)[2]->isEnabled());
}

TEST_F (StateMenu, CopyAToBCarriesTheLiveStateTagDirtyMarkAndBaseline)
{
    set (*processor, ids::vornaDrive, 9.0f);
    // Waits until the editor's mirror of slot A shows the edit as dirty, so the copy carries the
    // dirty mark.
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::slotMirror (*editor, 0).dirty; }));

    choose (*editor, 0, copyToOther);
    EXPECT_TRUE (EditorAccess::buttonFlashOverlay (*editor).isVisible());
    // The flash is drawn over the target slot's button, here B, not over the button whose menu was
    // used.
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), EditorAccess::slotBButton (*editor).getBounds());
    EXPECT_TRUE (processor->getSlotBank().isSlotDirty (1));
    EXPECT_TRUE (EditorAccess::slotMirror (*editor, 1).dirty);
    EXPECT_EQ (EditorAccess::slotMirror (*editor, 1).presetTag, EditorAccess::slotMirror (*editor, 0).presetTag);
    EXPECT_EQ (EditorAccess::slotMirror (*editor, 1).baseline, EditorAccess::slotMirror (*editor, 0).baseline);

    // Switching to B must bring up the copied drive of 9. The "*" in the preset display shows that
    // the slot now active is unsaved.
    EditorAccess::slotBButton (*editor).triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return ! processor->getSlotBank().isStateA(); }));
    EXPECT_FLOAT_EQ (value (*processor, ids::vornaDrive), 9.0f);
    EXPECT_TRUE (EditorAccess::presetDisplay (*editor).getButtonText().contains ("*"));
}

TEST_F (StateMenu, AStateMovesBetweenTwoInstancesWithItsNameAndDirtyMark)
{
    VornaAudioProcessor other;
    // Prepared as a host would, so both of its slots are filled.
    other.prepareToPlay (48000.0, 512);
    VornaAudioProcessorEditor otherEditor (other);
    otherEditor.setTopLeftPosition (600, 40);
    otherEditor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    otherEditor.setVisible (true);

    set (*processor, ids::vornaTone, 2.0f); // unsaved on the active slot
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::slotMirror (*editor, 0).dirty; }));
    // Bypass is set after the edit. The later paste into the active slot leaves the other
    // instance's bypass at 0, so bypass is not part of a pasted state.
    set (*processor, ids::bypassOn, 1.0f);
    choose (*editor, 0, copyState);
    EXPECT_TRUE (EditorAccess::buttonFlashOverlay (*editor).isVisible()) << "a copy that worked flashes";
    // The first editor leaves the desktop so the second one can take focus for its menus.
    editor->removeFromDesktop();

    ASSERT_TRUE (vornaTest::bringToFrontWithFocus (otherEditor));

    // Into the inactive slot: the sound stays, the slot shows the copied name and mark.
    choose (otherEditor, 1, pasteState);
    // Pasting into the inactive slot B leaves the sound alone: tone keeps the other instance's
    // 5.0. Only B's tag and dirty mark change.
    EXPECT_FLOAT_EQ (value (other, ids::vornaTone), 5.0f);
    EXPECT_EQ (EditorAccess::slotMirror (otherEditor, 1).presetTag, EditorAccess::slotMirror (*editor, 0).presetTag);
    EXPECT_TRUE (EditorAccess::slotMirror (otherEditor, 1).dirty);
    EXPECT_TRUE (other.getSlotBank().isSlotDirty (1));

    // Into the active slot: the sound changes, the bypass does not.
    choose (otherEditor, 0, pasteState);
    EXPECT_TRUE (EditorAccess::buttonFlashOverlay (otherEditor).isVisible());
    EXPECT_FLOAT_EQ (value (other, ids::vornaTone), 2.0f);
    EXPECT_FLOAT_EQ (value (other, ids::bypassOn), 0.0f);
    EXPECT_TRUE (EditorAccess::presetDisplay (otherEditor).getButtonText().contains ("*"));
    otherEditor.removeFromDesktop();
}

TEST_F (StateMenu, AFailedCopyShowsNothingAndLeavesTheClipboard)
{
    // Before a host prepares it, the processor has no stored state for slot B.
    closeEditor();
    // A new processor with no prepareToPlay, so slot B has no stored state to copy.
    processor = std::make_unique<VornaAudioProcessor>();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);
    show();

    choose (*editor, 1, copyState);
    EXPECT_FALSE (EditorAccess::buttonFlashOverlay (*editor).isVisible());
    // The failed copy leaves the clipboard as SetUp left it: empty.
    EXPECT_TRUE (getStateClipboard().read().stateBlob.isEmpty());
}

TEST_F (StateMenu, ResetOnTheInactiveSlotLeavesTheSoundAndCleansTheSlot)
{
    set (*processor, ids::vornaLevel, 6.0f);
    // Gives inactive slot B a user tag, a dirty mark and a 15-value baseline. refreshSlotView then
    // puts these into the mirror, so the reset is seen to replace them.
    processor->getSlotBank().setSlotMeta (1, "User/Lead", true, true, std::vector<float> (15, 0.9f));
    EditorAccess::slots (*editor).refreshSlotView (1);

    choose (*editor, 1, reset);
    // Level 6 was set on active slot A, so a reset of B must not touch it.
    EXPECT_FLOAT_EQ (value (*processor, ids::vornaLevel), 6.0f);
    EXPECT_EQ (EditorAccess::slotMirror (*editor, 1).presetTag, "Factory/Default");
    EXPECT_FALSE (EditorAccess::slotMirror (*editor, 1).dirty);
    EXPECT_EQ (EditorAccess::buttonFlashOverlay (*editor).getBounds(), EditorAccess::slotBButton (*editor).getBounds());
}

TEST_F (StateMenu, OpeningAnotherMenuOrChoosingAnItemClosesTheOpenOne)
{
    auto* first = openMenu (*editor, 0);
    ASSERT_NE (first, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> firstBox (first);

    juce::Component::SafePointer<juce::CallOutBox> secondBox (openMenu (*editor, 1));
    ASSERT_NE (secondBox, nullptr);
    // Opening B's menu creates a new box. The first one is removed later, so the test pumps until
    // its SafePointer clears.
    EXPECT_NE (secondBox.getComponent(), first);
    EXPECT_TRUE (pumpUntil ([&] { return firstBox == nullptr; })) << "the first box goes";

    ASSERT_NE (secondBox, nullptr);
    // Item 1 is Copy state. The callout reference clears at once, while the box itself is hidden
    // and only deleted after its fade.
    itemsOf (*secondBox)[1]->triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::stateMenuCallout (*editor) == nullptr; }));
    EXPECT_TRUE (secondBox == nullptr || ! secondBox->isVisible()) << "hidden at once, the fade runs on a proxy";
    EXPECT_TRUE (pumpUntil ([&] { return secondBox == nullptr; }));
}

TEST_F (StateMenu, ThePresetMenuAndTheStateMenuCloseEachOther)
{
    // Each opened as a shortcut or a host would: a click elsewhere would only dismiss the open box.
    ASSERT_NE (openMenu (*editor, 0), nullptr);

    EditorAccess::presetMenu (*editor).showPresetMenu();
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::presetCallout (*editor) != nullptr; })) << "the preset menu opens";
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::stateMenuCallout (*editor) == nullptr; })) << "the state menu goes";

    // Opens the state menu for slot B, anchored to B's button, the way a shortcut would, with no
    // click that could dismiss the preset menu.
    EditorAccess::stateMenu (*editor).showStateMenu (1, &EditorAccess::slotBButton (*editor));
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::presetCallout (*editor) == nullptr; })) << "the preset menu goes";
    EXPECT_NE (EditorAccess::stateMenuCallout (*editor), nullptr);
}

TEST_F (StateMenu, CloseFromAnotherThreadIsPostedToTheMessageThread)
{
    ASSERT_NE (openMenu (*editor, 0), nullptr);
    std::thread host ([this] { EditorAccess::stateMenu (*editor).closeStateMenu(); });
    host.join();
    // Still open right after the host thread returns: the close was only posted, and it runs when
    // the message loop is pumped.
    EXPECT_NE (EditorAccess::stateMenuCallout (*editor), nullptr);
    EXPECT_TRUE (pumpUntil ([this] { return EditorAccess::stateMenuCallout (*editor) == nullptr; }));
}

TEST_F (StateMenu, AClosingBoxNeverOutlivesItsLookAndFeelWhenTheEditorClosesFirst)
{
    auto* box = openMenu (*editor, 0);
    ASSERT_NE (box, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> closing (box);
    // A weak_ptr, so the test holds no ownership and can see when the look-and-feel is released.
    std::weak_ptr<TransparentCalloutLookAndFeel> look = EditorAccess::calloutLookAndFeel (*editor);

    itemsOf (*box)[1]->triggerClick(); // closing: dismissed 250 ms later
    closeEditor();                     // within those 250 ms

    ASSERT_NE (closing, nullptr);

    // At most 30 rounds of 20 ms, so 600 ms, well past the 250 ms dismissal. Each round asserts
    // the look is alive and paints the box through a snapshot, which uses that look.
    for (int i = 0; i < 30 && closing != nullptr; ++i)
    {
        ASSERT_NE (look.lock(), nullptr) << "the box's look went while the box still exists";
        closing->createComponentSnapshot (closing->getLocalBounds()); // paints with its look-and-feel
        runMessageLoop (20);
    }

    EXPECT_TRUE (pumpUntil ([&] { return closing == nullptr; }));
    // The look must be released once the box is deleted.
    EXPECT_EQ (look.lock(), nullptr) << "released once the box is gone";
}

TEST_F (StateMenu, TheMirrorDerivesABaselineFromTheSlotsOwnTree)
{
    // An empty baseline with both flags false, so the mirror has to derive slot B's baseline
    // itself.
    processor->getSlotBank().setSlotMeta (1, "User/Unbaselined", false, false, {});
    ASSERT_TRUE (EditorAccess::slots (*editor).mirrorSlotBaseline (1));

    juce::ValueTree tree;
    ASSERT_TRUE (processor->getSlotBank().getSlotTree (1, tree));

    for (size_t i = 0; i < EditorAccess::slotParameters (*editor).size(); ++i)
    {
        auto* p = EditorAccess::slotParameters (*editor)[i];
        float stored = 0.0f;
        ASSERT_TRUE (findParamValueInTree (tree, p->getParameterID(), stored)) << p->getParameterID();
        // Each slot parameter's mirrored baseline must equal toBaselineValue of the value stored
        // in B's tree, after converting that value to 0..1 through the parameter's range.
        EXPECT_FLOAT_EQ (EditorAccess::slotMirror (*editor, 1).baseline[i], toBaselineValue (p->getNormalisableRange().convertTo0to1 (stored)));
    }

    EXPECT_TRUE (EditorAccess::slotMirror (*editor, 1).hasBaseline);
    // Only slots 0 and 1 exist, so asking for slot 2 returns false.
    EXPECT_FALSE (EditorAccess::slots (*editor).mirrorSlotBaseline (2));
}
