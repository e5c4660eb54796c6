// Two VORNA instances with their editors side by side in one host process, each in a host window of its own, as
// on two tracks of a DAW: the mouse wheel, the hover and the pointer's moves reach the editor under the pointer,
// whichever editor was opened, pressed, resized or moved last. Every event goes through the X server.

#include "ScreenWaits.h"
#include "SideBySideArrangements.h"
#include "TestSupport.h"
#include "TwoHostedInstances.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using namespace vornaTest::sideBySide;

// Design points of the editor: Drive's middle, a bare spot of the pedal, the preset name's middle.
const juce::Point<int> driveCentre { 200, 152 }, pedalSpot { 180, 400 }, presetName { 256, 32 };
// The preset name's box, and the preset menu's rows (FACTORY, then Default, Classic OD, Grind-y Bass, Heat, 28
// pixels each from y 59).
const juce::Rectangle<int> presetBox { 168, 15, 176, 34 }, presetMenuRows { 156, 59, 200, 5 * 28 };

int rowCentreY (int row) { return presetMenuRows.getY() + row * 28 + 14; }

class HostedPointerSideBySide : public vornaTest::TwoHostedInstances
{
protected:
    ::testing::AssertionResult open (size_t i)
    {
        windows[i] = std::make_unique<vornaHost::HostedEditorWindow> (*plugins[i].instance, startPositions[i]);

        if (! windows[i]->waitForEditorSize (512, 528))
            return ::testing::AssertionFailure() << "editor " << i << " never reached its design size";

        percent[i] = 100;
        return ::testing::AssertionSuccess();
    }

    // Through the size menu, as the user does: its button, then the 150 % row.
    ::testing::AssertionResult showAt150Percent (size_t i)
    {
        auto& window = *windows[i];
        const auto shown = vornaTest::clickShows (window, { 490, 508 }, { 392, 384, 80, 136 });

        if (! shown)
            return shown;

        // Until the editor paints at its new size, which on a busy machine can come well after the window
        // grew, the window shows its old picture: the place of the preset name at 150 % then shows another
        // part of the top bar.
        const auto before = vornaHost::xscreen::grab (area (i, presetBox, 150));

        vornaHost::xscreen::click (at (i, { 432, 384 + 4 + 2 * 32 + 16 }));

        if (! window.waitForEditorSize (768, 792))
            return ::testing::AssertionFailure() << "editor " << i << " never reached 150 %";

        percent[i] = 150;

        if (! vornaTest::waitForScreenChange (area (i, presetBox), before))
            return ::testing::AssertionFailure() << "editor " << i << " never painted at 150 %";

        return ::testing::AssertionSuccess();
    }

    // A design point of an editor, on the screen: at the editor's size, or at another one.
    juce::Point<int> at (size_t i, juce::Point<int> designPoint, int atPercent = 0) const
    {
        return windows[i]->getEditorScreenBounds().getPosition() + designPoint * (atPercent > 0 ? atPercent : percent[i]) / 100;
    }

    juce::Rectangle<int> area (size_t i, juce::Rectangle<int> designArea, int atPercent = 0) const
    {
        return { at (i, designArea.getPosition(), atPercent), at (i, designArea.getBottomRight(), atPercent) };
    }

    std::vector<float> parameterValues (size_t i) const
    {
        std::vector<float> values;

        for (auto* p : plugins[i].instance->getParameters())
            values.push_back (p->getValue());

        return values;
    }

    // Clicks a bare spot of an editor's pedal, which brings its window to the front of the plug-in's windows.
    void press (size_t i) { vornaHost::xscreen::click (at (i, pedalSpot)); }

    // One notch over an editor's Drive turns that instance's Drive by one notch and changes nothing else, in
    // it or in the other instance.
    ::testing::AssertionResult oneNotchTurnsOnlyDrive (size_t target)
    {
        const size_t other = 1 - target;
        auto& drive = parameter (target, "Drive");
        NotchValues v { parameterValues (target), {}, parameterValues (other), {}, (size_t) drive.getParameterIndex() };
        const auto driveBefore = drive.getValue();

        vornaHost::xscreen::turnWheel (at (target, driveCentre), 1);
        vornaTest::runMessageLoopUntil ([&] { return drive.getValue() != driveBefore; });

        v.targetAfter = parameterValues (target);
        v.otherAfter = parameterValues (other);
        return turnedOnlyDriveByOneNotch (v);
    }

    std::array<int, 2> percent { 100, 100 };
};

class HostedPointerArrangements : public HostedPointerSideBySide, public ::testing::WithParamInterface<Arrangement>
{
protected:
    void SetUp() override
    {
        HostedPointerSideBySide::SetUp();

        if (HasFatalFailure())
            return;

        const auto& arrangement = GetParam();

        for (size_t i : arrangement.secondOpensFirst ? std::vector<size_t> { 1, 0 } : std::vector<size_t> { 0, 1 })
            ASSERT_TRUE (open (i));

        if (arrangement.largeEditor >= 0)
        {
            ASSERT_TRUE (showAt150Percent ((size_t) arrangement.largeEditor));

            // The second editor moves out of the way of the larger first one.
            if (arrangement.largeEditor == 0)
                windows[1]->setTopLeftPosition (windows[0]->getScreenBounds().getRight() + 20, startPositions[1].y);
        }

        for (size_t i = 0; i < 2; ++i)
            parameter (i, "Drive").setValueNotifyingHost (0.5f);
    }
};

} // namespace

TEST_P (HostedPointerArrangements, AWheelNotchTurnsTheKnobUnderThePointerWhicheverEditorWasPressedLast)
{
    for (int round = 0; round < 2; ++round)
        for (size_t target = 0; target < 2; ++target)
        {
            SCOPED_TRACE ("over editor " + juce::String ((int) target) + " after a press in editor " + juce::String (1 - (int) target) + (round == 0 ? "" : ", again"));
            press (1 - target);
            EXPECT_TRUE (oneNotchTurnsOnlyDrive (target));
        }
}

TEST_P (HostedPointerArrangements, TheHoverLightsThePresetNameUnderThePointerOnly)
{
    // Both preset names dark, the pointer off both editors (and never on their preset names before).
    vornaHost::xscreen::moveMouse (offTheEditors);
    const juce::Image dark[] = { vornaTest::waitForPaintedScreen (area (0, presetBox)), vornaTest::waitForPaintedScreen (area (1, presetBox)) };
    ASSERT_TRUE (dark[0].isValid() && dark[1].isValid());

    for (size_t target = 0; target < 2; ++target)
    {
        SCOPED_TRACE ("over editor " + juce::String ((int) target) + " after a press in editor " + juce::String (1 - (int) target));
        const size_t other = 1 - target;
        press (other);

        vornaHost::xscreen::moveMouse (at (target, presetName));
        EXPECT_TRUE (vornaTest::waitForScreenChange (area (target, presetBox), dark[target], 0.05)) << "the preset name under the pointer lights";
        EXPECT_TRUE (vornaTest::runMessageLoopUntil (
            [&] { return vornaHost::xscreen::differingShare (dark[other], vornaHost::xscreen::grab (area (other, presetBox))) < 0.01; }))
            << "the other editor's preset name is dark";
    }
}

INSTANTIATE_TEST_SUITE_P (Arrangements, HostedPointerArrangements, ::testing::ValuesIn (arrangements), arrangementName);

// Windows moved while the pointer is elsewhere: an editor's own window hears nothing of its host window's move.
// The editor pressed last leaves the place where the other one then lies; the wheel still turns the knob under
// the pointer.
TEST_F (HostedPointerSideBySide, AWheelNotchTurnsTheKnobUnderThePointerAfterTheWindowsMoved)
{
    ASSERT_TRUE (open (0));
    ASSERT_TRUE (open (1));

    for (size_t i = 0; i < 2; ++i)
        parameter (i, "Drive").setValueNotifyingHost (0.5f);

    const juce::Point<int> away { 900, 500 };
    const juce::Point<int> ontoItsPlace[] = { { 100, 0 }, { 150, 20 } };

    for (size_t round = 0; round < 2; ++round)
    {
        const size_t pressed = round, target = 1 - round;
        SCOPED_TRACE ("over editor " + juce::String ((int) target) + " after a press in editor " + juce::String ((int) pressed));
        // The plug-in reads the press before the later wheel notch.
        press (pressed);
        vornaHost::xscreen::moveMouse (offTheEditors);
        const auto pressedPlace = windows[pressed]->getScreenBounds();
        windows[target]->setTopLeftPosition (ontoItsPlace[round]);
        windows[pressed]->setTopLeftPosition (away);

        ASSERT_TRUE (pressedPlace.contains (at (target, driveCentre))) << "the Drive lies where the pressed editor was";
        ASSERT_FALSE (windows[pressed]->getScreenBounds().intersects (windows[target]->getScreenBounds()));
        EXPECT_TRUE (oneNotchTurnsOnlyDrive (target));
    }
}

// The host opens a second editor, in front and with the keyboard, while the pointer rests on a menu open in the
// first: the menu stays open, and a click on its row still chooses that preset.
TEST_F (HostedPointerSideBySide, AMenuStaysOpenWhenAnotherEditorOpensWhileThePointerIsOverIt)
{
    ASSERT_TRUE (open (0));
    ASSERT_TRUE (vornaTest::clickShows (*windows[0], presetName, presetMenuRows));
    vornaHost::xscreen::moveMouse (at (0, { 256, rowCentreY (1) }));

    ASSERT_TRUE (open (1));
    // Once the second editor has turned its Drive with the wheel, the first has handled the window events that
    // came before.
    parameter (1, "Drive").setValueNotifyingHost (0.5f);
    EXPECT_TRUE (oneNotchTurnsOnlyDrive (1));

    // Back to the menu: its "Classic OD" row loads Drive 10. Were the menu gone, nothing lies at that spot.
    vornaHost::xscreen::click (at (0, { 256, rowCentreY (2) }));
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return parameter (0, "Drive").getValue() > 0.99f; }))
        << "the menu was open and chose Classic OD";
}
