// Two editors side by side in one host process, each embedded in a host window of its own as plug-in wrappers
// embed them (on two tracks of a DAW): a menu open in one editor never takes the other editor's clicks or
// keys, closes when the user works elsewhere, and a text field shows its focus ring only while typed keys
// reach it. Every click and key goes through the X server into the window it falls in.

#include "EmbeddedEditorTestSupport.h"

#include "TestSupport.h"
#include "XScreen.h"
#include "gui/GuiTestSupport.h"
#include "ui/kit/PresetCalloutContent.h"

using vornaTest::EmbeddedInstance;
using vornaTest::typeKeys;
using vornaTest::waitUntil;

namespace
{
using EditorAccess = VornaAudioProcessorEditorTestAccess;
using Surface = nolRescale::Surface;

// What choosing a menu item (or a stray click) could change in an instance.
struct Snapshot
{
    float drive = 0.0f, bypass = 0.0f;
    int slot = 0, percent = 0, requestedPercent = 0;
    juce::String tag;

    bool operator== (const Snapshot& o) const
    {
        return drive == o.drive && bypass == o.bypass && slot == o.slot && percent == o.percent && requestedPercent == o.requestedPercent && tag == o.tag;
    }

    friend std::ostream& operator<< (std::ostream& os, const Snapshot& s)
    {
        return os << "drive " << s.drive << ", bypass " << s.bypass << ", slot " << s.slot << ", " << s.percent
                  << " % (asked " << s.requestedPercent << " %), preset " << s.tag;
    }
};

Snapshot snapshot (EmbeddedInstance& i)
{
    Snapshot s;
    s.drive = i.parameter ("vornaDrive").getValue();
    s.bypass = i.parameter ("bypassOn").getValue();
    s.slot = i.processor.getSlotBank().getActiveSlot();
    s.percent = i.surface().getCurrentPercent();
    s.requestedPercent = i.surface().getRequestedPercent();
    s.tag = EditorAccess::slotMirror (i.editor(), s.slot).presetTag;
    return s;
}

juce::Component* presetBox (EmbeddedInstance& i) { return EditorAccess::presetCallout (i.editor()).getComponent(); }
juce::Component* stateBox (EmbeddedInstance& i) { return EditorAccess::stateMenuCallout (i.editor()).getComponent(); }

// The child of a component whose text is the given one (a menu's item).
juce::Component* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
            return b;

        if (auto* found = findButton (*child, text))
            return found;
    }

    return nullptr;
}

// Each menu: how the user opens it, whether it is open, where its item lies that would act if chosen (in the
// editor window's coordinates), its box, and how the editor closes it.
struct MenuKind
{
    const char* name;
    std::function<void (EmbeddedInstance&)> open;
    std::function<bool (EmbeddedInstance&)> isOpen;
    std::function<juce::Point<int> (EmbeddedInstance&)> actingItem;
    std::function<juce::Component*(EmbeddedInstance&)> box;
    std::function<void (EmbeddedInstance&)> close;
};

const MenuKind menuKinds[] = {
    { "the preset menu", [] (EmbeddedInstance& i) { i.click (EditorAccess::presetDisplay (i.editor())); },
      [] (EmbeddedInstance& i) { return presetBox (i) != nullptr; },
      [] (EmbeddedInstance& i) {
          // "Classic OD": it would load that preset, Drive 10.
          auto* content = dynamic_cast<NolDialog::PresetCalloutContent*> (presetBox (i)->getChildComponent (0));
          const auto& rows = content->getVisibleRows();
          const auto row = std::find_if (rows.begin(), rows.end(), [] (const auto& r) { return r.label == "Classic OD"; });
          auto& list = content->getList();
          return i.windowPoint (list, list.getRowPosition ((int) (row - rows.begin()), true).getCentre());
      },
      presetBox, [] (EmbeddedInstance& i) { EditorAccess::presetMenu (i.editor()).closeOpenMenus(); } },
    { "the A/B state menu", [] (EmbeddedInstance& i) { i.click (EditorAccess::slotAButton (i.editor()), 3); },
      [] (EmbeddedInstance& i) { return stateBox (i) != nullptr; },
      [] (EmbeddedInstance& i) {
          // "Reset to default": it would set Drive back to 5.
          auto* item = findButton (*stateBox (i), "Reset to default");
          return i.windowPoint (*item, item->getLocalBounds().getCentre());
      },
      stateBox, [] (EmbeddedInstance& i) { EditorAccess::stateMenu (i.editor()).closeStateMenu(); } },
    { "the interface-size menu", [] (EmbeddedInstance& i) { i.click (i.surface().getResizeButton()); },
      [] (EmbeddedInstance& i) {
          const auto state = i.surface().getMenuState();
          return state == Surface::menuOpening || state == Surface::menuOpen;
      },
      [] (EmbeddedInstance& i) {
          // 75 %: it would shrink the editor and save the size.
          auto& row = *i.surface().getMenu()->rows.front();
          return i.windowPoint (row, row.getLocalBounds().getCentre());
      },
      [] (EmbeddedInstance& i) -> juce::Component* { return i.surface().getMenuBox(); },
      [] (EmbeddedInstance& i) { i.surface().closeSizeMenu(); } },
};

class MenusSideBySide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VORNA_REQUIRE_DISPLAY();
        vornaTest::removeInterfaceSizeFile();

        // Side by side, as on the desktop; both fit the 1280 x 800 screen too.
        instances[0] = std::make_unique<EmbeddedInstance> (juce::Point<int> { 40, 40 });
        instances[1] = std::make_unique<EmbeddedInstance> (juce::Point<int> { 640, 40 });
        ASSERT_TRUE (waitUntil ([this] { return instances[0]->isSettled() && instances[1]->isSettled(); }));

        // Off its default, so that resetting the slot shows; shortcuts on, whatever an earlier test chose.
        for (auto& i : instances)
        {
            i->parameter ("vornaDrive").setValueNotifyingHost (0.9f);
            i->processor.getKeyboardShortcutSwitch().word().store (3);
        }
    }

    void TearDown() override
    {
        for (auto& i : instances)
            i.reset();

        vornaTest::removeInterfaceSizeFile();
    }

    // Runs a case for each menu open in either editor, with the editor that has it and the other one.
    void forEveryMenuInEitherEditor (const std::function<void (const MenuKind&, EmbeddedInstance& withMenu, EmbeddedInstance& other)>& run)
    {
        for (const auto& kind : menuKinds)
            for (int menuIn = 0; menuIn < 2; ++menuIn)
            {
                SCOPED_TRACE (juce::String (kind.name) + " open in editor " + juce::String (menuIn));
                run (kind, *instances[menuIn], *instances[1 - menuIn]);
            }
    }

    // Opens a menu with a click and waits until it is open, its window having the keyboard.
    ::testing::AssertionResult openMenu (const MenuKind& kind, EmbeddedInstance& i)
    {
        kind.open (i);

        if (! waitUntil ([&] { return kind.isOpen (i) && i.hasWindowFocus(); }))
            return ::testing::AssertionFailure() << kind.name << " did not open";

        return ::testing::AssertionSuccess();
    }

    // Waits until nothing of the menu is left (the size menu fades out).
    static bool waitUntilGone (const MenuKind& kind, EmbeddedInstance& i)
    {
        return waitUntil ([&] { return ! kind.isOpen (i) && i.surface().getMenuState() == Surface::menuClosed; });
    }

    // Clicks an editor's pedal and waits until its window has the keyboard.
    static bool workIn (EmbeddedInstance& i)
    {
        i.clickPedal();
        return waitUntil ([&] { return i.hasWindowFocus(); });
    }

    // Opens Save Preset in an editor whose window has the keyboard and types a name.
    static ::testing::AssertionResult openSaveDialogWith (EmbeddedInstance& i, const juce::String& name)
    {
        EditorAccess::presetActions (i.editor()).showSavePresetDialog();

        if (! waitUntil ([&] { return i.nameField() != nullptr && i.nameField()->hasKeyboardFocus (false); }))
            return ::testing::AssertionFailure() << "the name field never had the keys";

        juce::StringArray keys;

        for (auto c : name)
            keys.add (juce::String::charToString (c));

        typeKeys (keys);

        if (! waitUntil ([&] { return i.nameField()->getText() == name; }))
            return ::testing::AssertionFailure() << "the name field shows \"" << i.nameField()->getText() << "\"";

        return ::testing::AssertionSuccess();
    }

    static bool cancelDialog (EmbeddedInstance& i)
    {
        typeKeys ({ "Escape" });
        return waitUntil ([&] { return EditorAccess::dialogHosts (i.editor()).empty(); });
    }

    std::unique_ptr<EmbeddedInstance> instances[2];
};

// Where the click falls while the menu is open in the other editor.
enum class Spot
{
    menuItemsPlace,  // at the place, in the other editor's window, of the item that would act
    otherFootswitch, // the other editor's footswitch
    anotherProgramsWindow
};

const char* const spotNames[] = { "on the spot of the menu's item", "on the footswitch", "in another program's window" };

TEST_F (MenusSideBySide, AClickOutsideTheEditorClosesItsMenuChoosesNothingAndActsWhereItFalls)
{
    vornaTest::PlainXWindow otherProgram ({ 40, 620, 300, 120 });
    ASSERT_TRUE (otherProgram.isValid());

    forEveryMenuInEitherEditor ([&] (const MenuKind& kind, EmbeddedInstance& withMenu, EmbeddedInstance& other) {
        for (auto spot : { Spot::menuItemsPlace, Spot::otherFootswitch, Spot::anotherProgramsWindow })
        {
            SCOPED_TRACE (juce::String ("a click ") + spotNames[(int) spot]);
            const auto before = snapshot (withMenu);
            ASSERT_TRUE (openMenu (kind, withMenu));

            switch (spot)
            {
                case Spot::menuItemsPlace:
                    other.clickAt (kind.actingItem (withMenu));
                    break;
                case Spot::otherFootswitch:
                    other.click (EditorAccess::bypassButton (other.editor()));
                    break;
                case Spot::anotherProgramsWindow:
                    vornaHost::xscreen::click (otherProgram.getPosition() + juce::Point<int> (150, 60));
                    otherProgram.takeKeyboard();
                    break;
            }

            EXPECT_TRUE (waitUntil ([&] { return ! kind.isOpen (withMenu); })) << "the menu closes";

            if (spot == Spot::otherFootswitch)
                EXPECT_TRUE (waitUntil ([&] { return other.parameter ("bypassOn").getValue() > 0.5f; }))
                    << "the other editor acts";

            if (spot != Spot::anotherProgramsWindow)
                EXPECT_TRUE (waitUntil ([&] { return other.hasWindowFocus(); })) << "the other editor has the keyboard";

            ASSERT_TRUE (waitUntilGone (kind, withMenu));
            EXPECT_EQ (snapshot (withMenu), before) << "nothing chosen in the editor with the menu";

            other.parameter ("bypassOn").setValueNotifyingHost (0.0f);
        }
    });
}

TEST_F (MenusSideBySide, AClickInTheOtherEditorClosesTheInfoPanel)
{
    for (int panelIn = 0; panelIn < 2; ++panelIn)
    {
        SCOPED_TRACE ("the info panel open in editor " + juce::String (panelIn));
        auto& withPanel = *instances[panelIn];
        auto& other = *instances[1 - panelIn];
        auto& panel = EditorAccess::infoPanel (withPanel.editor());

        withPanel.click (EditorAccess::logoHitbox (withPanel.editor()));
        ASSERT_TRUE (waitUntil ([&] { return panel.isVisible(); }));

        // At the place, in the other editor, of the middle of the open panel.
        other.clickAt (withPanel.windowPoint (panel, panel.getLocalBounds().getCentre()));
        EXPECT_TRUE (waitUntil ([&] { return ! panel.isVisible(); }));
    }
}

TEST_F (MenusSideBySide, KeysAfterAClickInTheOtherEditorActThereOnly)
{
    forEveryMenuInEitherEditor ([&] (const MenuKind& kind, EmbeddedInstance& withMenu, EmbeddedInstance& other) {
        const auto before = snapshot (withMenu);
        ASSERT_TRUE (openMenu (kind, withMenu));
        ASSERT_TRUE (workIn (other));
        EXPECT_TRUE (waitUntil ([&] { return ! kind.isOpen (withMenu); })) << "the menu closes";

        // B switches Bypass, A the slot: in the editor clicked last, whose window keeps the keyboard.
        typeKeys ({ "b" });
        EXPECT_TRUE (waitUntil ([&] { return other.parameter ("bypassOn").getValue() > 0.5f; }));
        typeKeys ({ "a" });
        EXPECT_TRUE (waitUntil ([&] { return other.processor.getSlotBank().getActiveSlot() == 1; }));
        EXPECT_TRUE (other.hasWindowFocus());
        EXPECT_FALSE (withMenu.hasWindowFocus());

        ASSERT_TRUE (waitUntilGone (kind, withMenu));
        EXPECT_EQ (snapshot (withMenu), before) << "no key reached the editor with the menu";

        typeKeys ({ "a" });
        ASSERT_TRUE (waitUntil ([&] { return other.processor.getSlotBank().getActiveSlot() == 0; }));
        other.parameter ("bypassOn").setValueNotifyingHost (0.0f);
    });
}

TEST_F (MenusSideBySide, AClickOnTheOtherEditorsNameFieldGivesItTheKeys)
{
    forEveryMenuInEitherEditor ([&] (const MenuKind& kind, EmbeddedInstance& withMenu, EmbeddedInstance& other) {
        ASSERT_TRUE (workIn (other));
        ASSERT_TRUE (openSaveDialogWith (other, "one"));
        const auto before = snapshot (withMenu);
        ASSERT_TRUE (openMenu (kind, withMenu));

        // Right of the name, so the caret goes to its end.
        auto& field = *other.nameField();
        other.clickAt (other.windowPoint (field, { field.getWidth() - 12, field.getHeight() / 2 }));
        EXPECT_TRUE (waitUntil ([&] { return ! kind.isOpen (withMenu) && other.hasWindowFocus(); }));
        typeKeys ({ "b" });
        EXPECT_TRUE (waitUntil ([&] { return field.getText() == "oneb"; })) << "the field shows \"" << field.getText() << "\"";
        EXPECT_TRUE (field.hasKeyboardFocus (false));
        EXPECT_TRUE (other.hasWindowFocus());

        ASSERT_TRUE (waitUntilGone (kind, withMenu));
        EXPECT_EQ (snapshot (withMenu), before);
        ASSERT_TRUE (cancelDialog (other));
    });
}

TEST_F (MenusSideBySide, EscapeClosesTheMenuAndLaterKeysActInItsEditor)
{
    forEveryMenuInEitherEditor ([&] (const MenuKind& kind, EmbeddedInstance& withMenu, EmbeddedInstance& other) {
        const auto before = snapshot (withMenu);
        ASSERT_TRUE (openMenu (kind, withMenu));

        typeKeys ({ "Escape" });
        EXPECT_TRUE (waitUntil ([&] { return ! kind.isOpen (withMenu); }));
        EXPECT_EQ (snapshot (withMenu), before) << "nothing chosen";

        typeKeys ({ "b" });
        EXPECT_TRUE (waitUntil ([&] { return withMenu.parameter ("bypassOn").getValue() > 0.5f; }));
        EXPECT_LT (other.parameter ("bypassOn").getValue(), 0.5f);

        ASSERT_TRUE (waitUntilGone (kind, withMenu));
        withMenu.parameter ("bypassOn").setValueNotifyingHost (0.0f);
    });
}

TEST_F (MenusSideBySide, AClosingMenuTakesNoClickWhileItFadesOut)
{
    for (const auto& kind : menuKinds)
    {
        SCOPED_TRACE (kind.name);
        auto& i = *instances[0];
        ASSERT_TRUE (openMenu (kind, i));
        const juce::Component::SafePointer<juce::Component> box (kind.box (i));
        const auto item = kind.actingItem (i);
        ASSERT_TRUE (box->isParentOf (i.componentAt (item)));

        kind.close (i);
        const auto* hit = i.componentAt (item);
        EXPECT_FALSE (box != nullptr && (hit == box || box->isParentOf (hit))) << "a press there would reach the closing menu";
        ASSERT_TRUE (waitUntilGone (kind, i));
    }
}

// Whether the field's focus ring is drawn: the middle of its top edge is white, else the field's charcoal.
bool ringShown (juce::TextEditor& field)
{
    const auto image = field.createComponentSnapshot (field.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (field.getWidth() / 2, 0).getBrightness() > 0.6f;
}

TEST_F (MenusSideBySide, TheNameFieldShowsItsRingOnlyWhileTypedKeysReachIt)
{
    vornaTest::PlainXWindow otherProgram ({ 40, 620, 300, 120 });
    ASSERT_TRUE (otherProgram.isValid());

    for (int dialogIn = 0; dialogIn < 2; ++dialogIn)
    {
        SCOPED_TRACE ("the Save dialog in editor " + juce::String (dialogIn));
        auto& withDialog = *instances[dialogIn];

        ASSERT_TRUE (workIn (withDialog));
        ASSERT_TRUE (openSaveDialogWith (withDialog, "one"));
        auto& field = *withDialog.nameField();
        EXPECT_TRUE (ringShown (field));

        // The keyboard goes to another program's window, then the user clicks the size button.
        vornaHost::xscreen::click (otherProgram.getPosition() + juce::Point<int> (150, 60));
        otherProgram.takeKeyboard();
        ASSERT_TRUE (waitUntil ([&] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));
        EXPECT_FALSE (ringShown (field));
        ASSERT_TRUE (openMenu (menuKinds[2], withDialog));

        // Once the framework has seen the mouse over the menu, it has handled everything the window system
        // sent before (the window getting the keyboard back among it).
        auto& row = *withDialog.surface().getMenu()->rows.front();
        withDialog.moveMouseTo (row);
        ASSERT_TRUE (waitUntil ([&] { return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == &row; }));

        EXPECT_FALSE (ringShown (field)) << "keys typed now go to the menu";
        typeKeys ({ "x", "Escape" });
        ASSERT_TRUE (waitUntil ([&] { return ringShown (field); })) << "Escape closed the menu";
        typeKeys ({ "y" });
        EXPECT_TRUE (waitUntil ([&] { return field.getText() == "oney"; })) << "the field shows \"" << field.getText() << "\"";

        ASSERT_TRUE (waitUntilGone (menuKinds[2], withDialog));
        ASSERT_TRUE (cancelDialog (withDialog));
    }
}
} // namespace
