// The A/B state menu and its call-out box, on their own.

#include "GuiTestSupport.h"

#include "ui/editor/statemenu/StateMenuCallout.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <memory>

using vornaTest::runMessageLoopUntil;

namespace
{
// Logs the order in which the menu's callbacks fire, one string per callback, so a test can
// compare the whole sequence at once.
struct Calls
{
    std::vector<juce::String> log;

    // The callback captures this, so the Calls object must outlive every menu built from it.
    NolStateMenu::Callback record (const juce::String& what)
    {
        return [this, what] { log.push_back (what); };
    }

    // The five callbacks follow the constructor's order; the last, logged as "chosen", follows
    // each item's own action in AnItemRunsItsActionThenClosesTheMenu.
    std::unique_ptr<NolStateMenu> makeMenu (const juce::String& first, bool pasteEnabled)
    {
        return std::make_unique<NolStateMenu> (first, pasteEnabled, record ("copyToOther"), record ("copyState"),
                                               record ("paste"), record ("reset"), record ("chosen"));
    }
};

// A window standing in for the editor that a menu opens over.
struct Parent : public juce::Component
{
    Parent() { setSize (512, 528); }
};
} // namespace

TEST (NolStateMenu, FourItemsStackedIntoOneRoundedShape)
{
    Calls calls;
    auto menu = calls.makeMenu ("Copy A to B", false);
    // Rows are laid out when the menu is sized, as the shorter size below also shows, so the size
    // comes before the bounds checks.
    menu->setSize (NolStateMenu::width, NolStateMenu::height);

    const BarButton* items[] = { &menu->copyToOtherItem, &menu->copyStateItem, &menu->pasteStateItem, &menu->resetItem };
    const char* texts[] = { "Copy A to B", "Copy state", "Paste state", "Reset to default" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (items[i]->getButtonText(), texts[i]);
        // Rows are 32 tall and 160 wide, stacked from the top, so row 2 spans y 64 to 96.
        EXPECT_EQ (items[i]->getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32)) << texts[i];
        EXPECT_EQ (items[i]->justification, juce::Justification (juce::Justification::centredLeft));
        EXPECT_EQ (items[i]->textInset, 16);
        EXPECT_TRUE (items[i]->topBarStyle && items[i]->lightText && ! items[i]->drawOutline);
    }

    // Only the first row rounds its top corners and only the last rounds its bottom ones, so the
    // stacked rows read as one rounded shape.
    const auto top = items[0]->getRoundedCorners(), middle = items[1]->getRoundedCorners(),
               bottom = items[3]->getRoundedCorners();
    EXPECT_TRUE (top.topLeft && top.topRight && ! top.bottomLeft && ! top.bottomRight);
    EXPECT_FALSE (middle.any());
    EXPECT_TRUE (! bottom.topLeft && ! bottom.topRight && bottom.bottomLeft && bottom.bottomRight);
    // The menu was built with pasteEnabled false, so the paste row is disabled.
    EXPECT_FALSE (menu->pasteStateItem.isEnabled());
    EXPECT_FALSE (menu->isOpaque());

    // A shorter menu cuts the last items.
    menu->setSize (160, 80);
    EXPECT_EQ (menu->pasteStateItem.getHeight(), 16);
    EXPECT_EQ (menu->resetItem.getHeight(), 0);
}

TEST (NolStateMenu, NoSeamShowsBetweenTheRowsAtAnyInterfaceSize)
{
    // The menu sits wherever the call-out box puts it, so under the interface scale its rows' shared edges
    // may fall between device pixels. Between the rows, away from the text, every pixel is the rows' own
    // resting colour, fully opaque: nothing of what lies behind the menu shows through.
    Calls calls;
    // The menu is rendered through this parent, so any pixel the menu leaves unpainted comes out
    // transparent and differs from the opaque row colour.
    juce::Component behind; // transparent, like the editor's picture under a seam
    behind.setSize (200, 160);
    auto menu = calls.makeMenu ("Copy A to B", true);
    behind.addAndMakeVisible (*menu);
    const auto rowColour = juce::Colour (palette::graphite);

    for (const float scale : { 0.75f, 1.0f, 1.5f, 2.0f })
    {
        for (int offset = 0; offset < 4; ++offset)
        {
            // Offsets 0 to 3 shift the menu by whole points; at scales 0.75 and 1.5 these place
            // the row edges at fractional device positions.
            menu->setBounds (offset + 3, offset + 5, NolStateMenu::width, NolStateMenu::height);
            const auto image = vornaTest::renderComponent (*menu->getParentComponent(), scale);
            int seamPixels = 0;

            for (int edge = 1; edge < 4; ++edge)
            {
                // The row boundary in device pixels: with rows 32 tall, the menu at y 5 and edge 1
                // at scale 1.5 give (5 + 32) × 1.5 = 55.5.
                const auto edgeY = (float) (menu->getY() + edge * NolStateMenu::itemHeight) * scale;
                const auto left = juce::roundToInt ((float) (menu->getX() + 40) * scale);
                const auto right = juce::roundToInt ((float) (menu->getRight() - 40) * scale);

                // The scan runs from two rows above the floor to one below the ceiling; at 55.5
                // that covers rows 53 to 57, both sides of a fractional seam.
                for (int y = (int) std::floor (edgeY) - 2; y <= (int) std::ceil (edgeY) + 1; ++y)
                    for (int x = left; x < right; ++x)
                        if (image.getPixelAt (x, y) != rowColour)
                            ++seamPixels;
            }

            EXPECT_EQ (seamPixels, 0) << "at " << scale * 100.0f << " %, menu at " << menu->getPosition().toString();
        }
    }
}

TEST (NolStateMenu, AnItemRunsItsActionThenClosesTheMenu)
{
    Calls calls;
    auto menu = calls.makeMenu ("Copy B to A", true);

    // Each item is clicked once in turn, so the log must show each action directly followed by
    // "chosen".
    for (auto* item : { &menu->copyToOtherItem, &menu->copyStateItem, &menu->pasteStateItem, &menu->resetItem })
        item->triggerClick();

    // Posted calls are drained so that any deferred callback lands before the log is compared.
    vornaTest::runPostedCalls();
    EXPECT_EQ (calls.log, (std::vector<juce::String> { "copyToOther", "chosen", "copyState", "chosen", "paste", "chosen",
                                                       "reset", "chosen" }));

    // An action that ends the menu itself: nothing runs on it afterwards.
    Calls ending;
    auto doomed = ending.makeMenu ("Copy A to B", true);
    doomed->copyStateItem.onClick = nullptr;
    // raw keeps the item reachable for triggerClick, even though its handler destroys the menu
    // through doomed.
    auto* raw = doomed.get();
    raw->resetItem.onClick = [&] {
        ending.log.push_back ("reset");
        doomed.reset();
    };
    raw->resetItem.triggerClick();
    // With the menu gone, no "chosen" may follow, so the log holds only "reset".
    vornaTest::runPostedCalls();
    EXPECT_EQ (ending.log, (std::vector<juce::String> { "reset" }));
}

TEST (StateMenuCallout, OpensFadingInWithTheSharedLookAndNoArrow)
{
    VORNA_REQUIRE_DISPLAY();
    Parent parent;
    vornaTest::ShownWindow window (parent);
    Calls calls;
    auto look = getSharedCalloutLookAndFeel();

    // The menu is moved into launch, which returns the CallOutBox it opens over the parent, aimed
    // at the given rectangle.
    auto& box = nolStateMenu::launch (calls.makeMenu ("Copy A to B", true), { 386, 3, 34, 34 }, parent, look, nullptr);
    // The box can be deleted when it is dismissed, so a SafePointer turns that into a null check
    // instead of a dangling reference.
    juce::Component::SafePointer<juce::CallOutBox> safe (&box);

    EXPECT_EQ (box.getParentComponent(), &parent);
    EXPECT_EQ (&box.getLookAndFeel(), look.get());
    // Alpha starts low and reaches exactly 1 once the fade-in has run on the message loop.
    EXPECT_LT (box.getAlpha(), 0.5f) << "fading in";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return safe != nullptr && safe->getAlpha() == 1.0f; }));
    ASSERT_NE (safe, nullptr);
    EXPECT_TRUE (safe->isShowing());

    // Once close returns, the box has dropped the shared look even though it still exists.
    nolStateMenu::close (*safe, nullptr, true);
    EXPECT_EQ (&safe->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return safe == nullptr; }));
}

TEST (StateMenuCallout, AFadingCloseHidesAtOnceAndDismissesLater)
{
    VORNA_REQUIRE_DISPLAY();
    Parent parent;
    vornaTest::ShownWindow window (parent);
    Calls calls;
    auto& box = nolStateMenu::launch (calls.makeMenu ("Copy A to B", true), { 386, 3, 34, 34 }, parent,
                                      getSharedCalloutLookAndFeel(), nullptr);
    juce::Component::SafePointer<juce::CallOutBox> safe (&box);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return safe == nullptr || safe->getAlpha() == 1.0f; }));
    ASSERT_NE (safe, nullptr);

    // With false, the box hides and stops taking clicks at once, and it is deleted later on the
    // message loop.
    nolStateMenu::close (*safe, nullptr, false);
    EXPECT_FALSE (safe->isVisible());
    bool self = true, children = true;
    safe->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "no click reaches a closing menu";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return safe == nullptr; }));
}

TEST (StateMenuCallout, TheBoxNeverOutlivesItsLookWhenItsParentClosesDuringTheFade)
{
    VORNA_REQUIRE_DISPLAY();
    auto parent = std::make_unique<Parent>();
    // A heap-allocated parent on the desktop lets the test destroy it in the middle of the fade.
    parent->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    parent->setVisible (true);
    ASSERT_TRUE (vornaTest::bringToFrontWithFocus (*parent));
    Calls calls;

    auto look = getSharedCalloutLookAndFeel();
    // The weak pointer watches the look without keeping it alive, so its expiry shows when the
    // last owner has let it go.
    std::weak_ptr<TransparentCalloutLookAndFeel> weakLook = look;
    auto& box = nolStateMenu::launch (calls.makeMenu ("Copy A to B", true), { 386, 3, 34, 34 }, *parent, look, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> safe (&box);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return safe == nullptr || safe->getAlpha() == 1.0f; }));
    ASSERT_NE (safe, nullptr);

    nolStateMenu::close (*safe, nullptr, false);
    look.reset();   // the editor lets go of the look...
    parent.reset(); // ...and closes within the 250 ms
    ASSERT_NE (safe, nullptr);

    // Paints the box with its look at every turn of the message loop until it goes.
    bool lookWentFirst = false;
    // Each pass paints part of the box with its look; lookWentFirst records whether the look
    // expired while the box still existed.
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        if (safe == nullptr)
            return true;

        lookWentFirst = weakLook.expired();

        if (! lookWentFirst)
            safe->createComponentSnapshot (juce::Rectangle<int> (0, 0, 10, 10));

        return lookWentFirst;
    }));
    EXPECT_FALSE (lookWentFirst) << "the look went while the box still exists";
    EXPECT_EQ (safe, nullptr);
    // Once the box is gone, nothing holds the look any more.
    EXPECT_EQ (weakLook.lock(), nullptr) << "let go once the box is gone";
}
