// Two editors side by side in one host process, each embedded in a host window of its own as plug-in wrappers
// embed them: the mouse wheel, the hover and the pointer's moves reach the editor under the pointer, whichever
// editor was opened, pressed, resized or moved last. Every event goes through the X server into the window it
// falls in.

#include "EmbeddedEditorTestSupport.h"

#include "SideBySideArrangements.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "gui/GuiTestSupport.h"
#include "ui/kit/PresetCalloutContent.h"

#include <vector>

using vornaTest::EmbeddedInstance;
using vornaTest::waitUntil;
using namespace vornaTest::sideBySide;

namespace
{
using EditorAccess = VornaAudioProcessorEditorTestAccess;

std::vector<float> parameterValues (EmbeddedInstance& i)
{
    std::vector<float> values;

    for (auto* p : i.processor.getParameters())
        values.push_back (p->getValue());

    return values;
}

float drive (EmbeddedInstance& i) { return i.parameter ("vornaDrive").getValue(); }

bool contains (juce::Component& parent, const juce::Component* c) { return c == &parent || parent.isParentOf (c); }

juce::Component* underMouse() { return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(); }

class PointerSideBySide : public ::testing::TestWithParam<Arrangement>
{
protected:
    void SetUp() override
    {
        VORNA_REQUIRE_DISPLAY();
        vornaTest::removeInterfaceSizeFile();
        const auto& arrangement = GetParam();

        for (int index : arrangement.secondOpensFirst ? std::vector<int> { 1, 0 } : std::vector<int> { 0, 1 })
            instances[index] = std::make_unique<EmbeddedInstance> (startPositions[index]);

        ASSERT_TRUE (waitUntil ([this] { return instances[0]->isSettled() && instances[1]->isSettled(); }));

        if (arrangement.largeEditor >= 0)
        {
            auto& large = *instances[arrangement.largeEditor];

            if (! large.surface().fitsOnDisplay (150))
                GTEST_SKIP() << "150 % does not fit this screen";

            large.surface().applySize (150, false);
            ASSERT_TRUE (waitUntil ([&] { return large.surface().getCurrentPercent() == 150 && large.surface().getRequestedPercent() == 0; }));

            // The second editor moves out of the way of the larger first one.
            if (arrangement.largeEditor == 0)
                instances[1]->moveHostWindowTo ({ instances[0]->hostWindowBounds().getRight() + 20, startPositions[1].y });
        }

        for (auto& i : instances)
            i->parameter ("vornaDrive").setValueNotifyingHost (0.5f);
    }

    void TearDown() override
    {
        for (auto& i : instances)
            i.reset();

        vornaTest::removeInterfaceSizeFile();
    }

    // Clicks an editor's pedal and waits until its window has the keyboard.
    static bool workIn (EmbeddedInstance& i)
    {
        i.clickPedal();
        return waitUntil ([&] { return i.hasWindowFocus(); });
    }

    std::unique_ptr<EmbeddedInstance> instances[2];
};

// One notch over an editor's Drive turns that instance's Drive by one notch and changes nothing else, in it or in
// the other instance.
::testing::AssertionResult oneNotchTurnsOnlyDrive (EmbeddedInstance& target, EmbeddedInstance& other)
{
    NotchValues v { parameterValues (target), {}, parameterValues (other), {}, (size_t) target.parameter ("vornaDrive").getParameterIndex() };
    const auto driveBefore = drive (target);

    target.turnWheelOver (EditorAccess::driveKnob (target.editor()));
    waitUntil ([&] { return drive (target) != driveBefore; });

    v.targetAfter = parameterValues (target);
    v.otherAfter = parameterValues (other);
    return turnedOnlyDriveByOneNotch (v);
}

TEST_P (PointerSideBySide, AWheelNotchTurnsTheKnobUnderThePointerWhicheverEditorWasPressedLast)
{
    for (int round = 0; round < 2; ++round)
        for (int target = 0; target < 2; ++target)
        {
            SCOPED_TRACE ("over editor " + juce::String (target) + " after a press in editor " + juce::String (1 - target) + (round == 0 ? "" : ", again"));
            auto& other = *instances[1 - target];
            ASSERT_TRUE (workIn (other));
            EXPECT_TRUE (oneNotchTurnsOnlyDrive (*instances[target], other));
        }
}

TEST_P (PointerSideBySide, TheHoverFollowsThePointerIntoEitherEditor)
{
    for (int target = 0; target < 2; ++target)
    {
        SCOPED_TRACE ("over editor " + juce::String (target) + " after a press in editor " + juce::String (1 - target));
        auto& other = *instances[1 - target];
        ASSERT_TRUE (workIn (other));

        auto& display = EditorAccess::presetDisplay (instances[target]->editor());
        instances[target]->moveMouseTo (display);
        EXPECT_TRUE (waitUntil ([&] { return underMouse() == &display && display.getState() == juce::Button::buttonOver; }))
            << "the preset name under the pointer lights";
        EXPECT_NE (EditorAccess::presetDisplay (other.editor()).getState(), juce::Button::buttonOver)
            << "the other editor's preset name stays dark";
    }
}

TEST_P (PointerSideBySide, AnOpenMenuHighlightsNoRowWhileThePointerIsOverTheOtherEditor)
{
    for (int menuIn = 0; menuIn < 2; ++menuIn)
    {
        SCOPED_TRACE ("the preset menu open in editor " + juce::String (menuIn));
        auto& withMenu = *instances[menuIn];
        auto& other = *instances[1 - menuIn];
        ASSERT_TRUE (workIn (withMenu));
        withMenu.click (EditorAccess::presetDisplay (withMenu.editor()));
        ASSERT_TRUE (waitUntil ([&] { return EditorAccess::presetCallout (withMenu.editor()) != nullptr; }));
        auto* content = dynamic_cast<NolDialog::PresetCalloutContent*> (EditorAccess::presetCallout (withMenu.editor())->getChildComponent (0));
        ASSERT_NE (content, nullptr);
        auto& list = content->getList();

        // Over a row first, then over the other editor's Drive, at the same spot of its window.
        withMenu.moveMouseTo (list);
        ASSERT_TRUE (waitUntil ([&] { return list.hoveredRow >= 0; })) << "the row under the pointer lights";
        auto& otherDrive = EditorAccess::driveKnob (other.editor());
        other.moveMouseTo (otherDrive);
        EXPECT_TRUE (waitUntil ([&] { return contains (otherDrive, underMouse()); })) << "the pointer is over the other editor's Drive";
        EXPECT_EQ (list.hoveredRow, -1) << "no row of the menu lights";

        vornaHost::xscreen::pressKeys ({ "Escape" });
        ASSERT_TRUE (waitUntil ([&] { return EditorAccess::presetCallout (withMenu.editor()) == nullptr; }));
    }
}

INSTANTIATE_TEST_SUITE_P (Arrangements, PointerSideBySide, ::testing::ValuesIn (arrangements), arrangementName);

// Windows moved while the pointer is elsewhere: each editor's window hears nothing of its host window's move.
// The editor pressed last leaves the place where the other one then lies; the wheel still turns the knob under
// the pointer.
TEST (PointerSideBySideMoved, AWheelNotchTurnsTheKnobUnderThePointerAfterTheWindowsMoved)
{
    VORNA_REQUIRE_DISPLAY();
    vornaTest::removeInterfaceSizeFile();
    EmbeddedInstance first (startPositions[0]), second (startPositions[1]);
    ASSERT_TRUE (waitUntil ([&] { return first.isSettled() && second.isSettled(); }));
    EmbeddedInstance* instances[] = { &first, &second };

    for (auto* i : instances)
        i->parameter ("vornaDrive").setValueNotifyingHost (0.5f);

    // Each round: press one editor, park the pointer off both, move the pressed editor away (bottom right) and
    // the other onto most of the place it left, then turn the wheel over the other's Drive.
    const juce::Point<int> away { 700, 260 };
    const juce::Point<int> ontoItsPlace[] = { { 100, 0 }, { 150, 20 } };

    for (int round = 0; round < 2; ++round)
    {
        auto& pressed = *instances[round];
        auto& target = *instances[1 - round];
        SCOPED_TRACE ("over editor " + juce::String (1 - round) + " after a press in editor " + juce::String (round));
        pressed.clickPedal();
        ASSERT_TRUE (waitUntil ([&] { return pressed.hasWindowFocus(); }));

        vornaHost::xscreen::moveMouse ({ 1260, 790 });
        ASSERT_TRUE (waitUntil ([&] { return underMouse() == nullptr; }));
        const auto pressedPlace = pressed.hostWindowBounds();
        target.moveHostWindowTo (ontoItsPlace[round]);
        pressed.moveHostWindowTo (away);

        const auto targetDrive = target.windowPoint (EditorAccess::driveKnob (target.editor()), { 40, 40 }) + target.hostWindowBounds().getPosition();
        ASSERT_TRUE (pressedPlace.contains (targetDrive)) << "the Drive lies where the pressed editor was";
        ASSERT_FALSE (pressed.hostWindowBounds().intersects (target.hostWindowBounds()));
        EXPECT_TRUE (oneNotchTurnsOnlyDrive (target, pressed));
    }

    vornaTest::removeInterfaceSizeFile();
}

// The host opens a second editor and gives its window the keyboard while the pointer rests on a menu open in the
// first: the menu stays open and its rows still follow the pointer.
TEST (PointerSideBySideOpening, AMenuStaysOpenWhenAnotherEditorOpensWhileThePointerIsOverIt)
{
    VORNA_REQUIRE_DISPLAY();
    vornaTest::removeInterfaceSizeFile();
    EmbeddedInstance first (startPositions[0]);
    ASSERT_TRUE (waitUntil ([&] { return first.isSettled(); }));
    first.clickPedal();
    ASSERT_TRUE (waitUntil ([&] { return first.hasWindowFocus(); }));

    first.click (EditorAccess::presetDisplay (first.editor()));
    ASSERT_TRUE (waitUntil ([&] { return EditorAccess::presetCallout (first.editor()) != nullptr; }));
    auto* content = dynamic_cast<NolDialog::PresetCalloutContent*> (EditorAccess::presetCallout (first.editor())->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    const juce::Component::SafePointer<NolDialog::HoverListBox> list (&content->getList());
    const auto rowCentre = [&] (int row) { return first.windowPoint (*list, list->getRowPosition (row, true).getCentre()); };
    const juce::Point<int> rows[] = { rowCentre (0), rowCentre (1) };
    first.moveMouseAt (rows[0]);
    ASSERT_TRUE (waitUntil ([&] { return list->hoveredRow == 0; }));

    EmbeddedInstance second (startPositions[1]);
    second.hostWindowTakesKeyboard();
    ASSERT_TRUE (waitUntil ([&] { return second.isSettled() && ! first.hasWindowFocus() && juce::Component::getCurrentlyFocusedComponent() == nullptr; }));

    // Once the framework has seen the pointer over the next row, it has handled the focus going before.
    first.moveMouseAt (rows[1]);
    EXPECT_TRUE (waitUntil ([&] { return list == nullptr || list->hoveredRow == 1; }));
    EXPECT_NE (EditorAccess::presetCallout (first.editor()), nullptr) << "the menu stays open";
    EXPECT_TRUE (list != nullptr && list->hoveredRow == 1);
    vornaTest::removeInterfaceSizeFile();
}
} // namespace
