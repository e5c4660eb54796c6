// Two VORNA instances with their editors side by side in one host process, each in a host window of its own,
// as on two tracks of a DAW. A menu open in one editor must not take a click meant for the other: the click
// falls where the user put it, never on the menu at the same spot of the first editor.

#include "ScreenWaits.h"
#include "TestSupport.h"
#include "TwoHostedInstances.h"

namespace
{
class HostedMenusSideBySide : public vornaTest::TwoHostedInstances
{
protected:
    void SetUp() override
    {
        TwoHostedInstances::SetUp();

        if (HasFatalFailure())
            return;

        for (size_t i = 0; i < plugins.size(); ++i)
        {
            windows[i] = std::make_unique<vornaHost::HostedEditorWindow> (*plugins[i].instance,
                                                                          juce::Point<int> (40 + 960 * (int) i, 40));
            ASSERT_TRUE (windows[i]->waitForEditorSize (512, 528));
        }

        vornaHost::pumpMessages (300);
    }

    // A point of an editor at its design size, on the screen.
    juce::Point<int> at (size_t i, int x, int y) const
    {
        return windows[i]->getEditorScreenBounds().getPosition() + juce::Point<int> (x, y);
    }
};

// Whether two grabs of a place show the same thing, give or take a fading dim.
bool looksLike (const juce::Image& a, const juce::Image& b)
{
    return vornaHost::xscreen::differingShare (a, b, 16) < 0.05;
}

struct Menu
{
    const char* name;
    juce::Point<int> opener; // where a click opens it
    unsigned int button;
    juce::Point<int> item; // where, once open, an item lies that would act
};

// The preset menu's "Classic OD" (Drive 10), the A/B menu's "Reset to default" (Drive 5), the size menu's
// 150 %.
const Menu menus[] = {
    { "the preset menu", { 256, 32 }, 1, { 100, 129 } },
    { "the A/B state menu", { 403, 32 }, 3, { 398, 164 } },
    { "the interface-size menu", { 490, 508 }, 1, { 431, 467 } },
};
} // namespace

TEST_F (HostedMenusSideBySide, AClickInTheOtherEditorNeverChoosesFromTheOpenMenu)
{
    using vornaHost::xscreen::grab;

    for (const auto& menu : menus)
        for (size_t withMenu = 0; withMenu < 2; ++withMenu)
        {
            SCOPED_TRACE (juce::String (menu.name) + " open in editor " + juce::String ((int) withMenu));
            const size_t other = 1 - withMenu;
            auto& drive = parameter (withMenu, "Drive");
            auto& otherMode = parameter (other, "Mode");
            const auto modeBefore = otherMode.getValue();
            drive.setValueNotifyingHost (0.9f);

            // The item's place in the editor with the menu, as it looks with the menu closed: painted (a new
            // editor's first paint can come late on a busy machine) and done with the last menu's fade.
            const auto itemArea = juce::Rectangle<int> (40, 16).withCentre (at (withMenu, menu.item.x, menu.item.y));
            const auto closed = vornaTest::waitForPaintedScreen (itemArea);
            ASSERT_TRUE (closed.isValid());

            ASSERT_TRUE (vornaHost::xscreen::click (at (withMenu, menu.opener.x, menu.opener.y), menu.button));
            ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return ! looksLike (closed, grab (itemArea)); }))
                << "the menu opened";
            ASSERT_TRUE (vornaHost::xscreen::click (at (other, menu.item.x, menu.item.y)));

            // Once a later click in the other editor (on its mode switch) has acted, the first one has been
            // handled too.
            ASSERT_TRUE (vornaHost::xscreen::click (at (other, 256, 361)));
            ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return otherMode.getValue() != modeBefore; }));
            EXPECT_FLOAT_EQ (drive.getValue(), 0.9f);
            EXPECT_EQ (windows[withMenu]->getEditor()->getWidth(), 512);
            EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return looksLike (closed, grab (itemArea)); }))
                << "the menu closed";

            otherMode.setValueNotifyingHost (modeBefore);
        }
}
