#include "ui/editor/rescale/SizeTable.h"
#include "ui/kit/Fonts.h"
#include "AutomationTestSupport.h"
#include "RescaleTestSupport.h"
#include "TestSupport.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

// The scaling host in a real window under a virtual display, with a window that follows the editor's size
// as a plug-in wrapper does. Run on 1280 x 800 and 1920 x 1200 screens.

using Surface = nolRescale::Surface;

namespace
{
juce::Rectangle<int> mainUserArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

// The sizes that fit at host scale 1 on the screens the tests run on; empty for other screens.
std::vector<int> sizesThatFitHere()
{
    const auto area = mainUserArea();

    if (area.getWidth() == 1280 && area.getHeight() == 800)
        return { 75, 100 };

    if (area.getWidth() == 1920 && area.getHeight() == 1200)
        return { 75, 100, 150, 200 };

    return {};
}

#define SKIP_UNLESS_KNOWN_SCREEN()  \
    if (sizesThatFitHere().empty()) \
    GTEST_SKIP() << "screen " << mainUserArea().toString() << " is not one of the test screens"

class RescaleHostTest : public testing::Test
{
protected:
    void SetUp() override { vornaTest::removeInterfaceSizeFile(); }

    void TearDown() override
    {
        window.reset();
        vornaTest::runMessageLoop (20);
        vornaTest::removeInterfaceSizeFile();
    }

    void open (bool hostFollows = true, vornaTest::MinimumWindowSize minimum = {})
    {
        window = std::make_unique<vornaTest::HostWindow> (vornaTest::makeScalingEditor (processor, rowFont), hostFollows,
                                                          minimum);
        window->show();
        stepFadesByHand();
    }

    // The menu's fades run on a clock the test moves, so a check of a fade in progress never depends on how
    // fast the machine polls.
    void stepFadesByHand() { surface().setFadeClock (fadeClock.hiResSource()); }

    // Moves the fade clock past a whole fade and waits until the menu is in the state that follows.
    bool finishFade (int state)
    {
        fadeClock.advance ((juce::uint32) Surface::menuFadeMs);
        return waitForMenuState (state);
    }

    nolRescale::Editor& editor() { return static_cast<nolRescale::Editor&> (window->getEditor()); }
    Surface& surface() { return editor().getSurface(); }
    juce::Component& content() { return *surface().getContent(); }

    bool waitForConfirmed (int percent, int timeoutMs = vornaTest::patientWaitMs)
    {
        return vornaTest::runMessageLoopUntil (
            [&] { return surface().getCurrentPercent() == percent && surface().getRequestedPercent() == 0; },
            timeoutMs);
    }

    // The surface's sizes, for failure messages.
    std::string sizes()
    {
        return "current " + std::to_string (surface().getCurrentPercent()) + ", requested " + std::to_string (surface().getRequestedPercent()) + ", saved " + std::to_string (surface().getSavedPercent()) + ", file " + std::to_string (surface().getSettings().readPercent()) + ", window " + window->getBounds().toString().toStdString();
    }

    bool waitForMenuState (int state)
    {
        return vornaTest::runMessageLoopUntil ([&] { return surface().getMenuState() == state; });
    }

    // A press and release through the window's peer, at a point of the component; what the click does at once
    // can be checked right after.
    void sendClick (juce::Component& component, juce::Point<int> point)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto pos = window->getLocalPoint (&component, point).toFloat();
        const auto send = [&] (juce::ModifierKeys mods) {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };

        send ({});
        send (juce::ModifierKeys::leftButtonModifier);
        send ({});
    }

    // The same, and the calls the click posted have run.
    void click (juce::Component& component, juce::Point<int> point)
    {
        sendClick (component, point);
        vornaTest::runPostedCalls();
    }

    void clickButton() { click (surface().getResizeButton(), { 14, 14 }); }

    bool openMenu()
    {
        clickButton();
        return surface().getMenuState() == Surface::menuOpening && finishFade (Surface::menuOpen);
    }

    juce::StringArray rowTexts()
    {
        juce::StringArray texts;

        if (auto* menu = surface().getMenu())
            for (auto& row : menu->rows)
                texts.add (row->getButtonText());

        return texts;
    }

    static juce::StringArray textsOf (const std::vector<int>& sizes)
    {
        juce::StringArray texts;

        for (auto p : sizes)
            texts.add (juce::String (p) + "%");

        return texts;
    }

    // What the processor hands the scaling host.
    juce::Font rowFont { getMontserratMediumFont (18.0f) };
    vornaTest::FakeClock fadeClock;
    vornaTest::TinyProcessor processor;
    std::unique_ptr<vornaTest::TinyProcessor> aaxProcessor; // outlives the window, whose editor binds to it
    std::unique_ptr<vornaTest::HostWindow> window;
};
} // namespace

TEST_F (RescaleHostTest, FirstStartOpensAtTheDesignSizeAndWritesNothing)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    EXPECT_EQ (editor().getWidth(), 512);
    EXPECT_EQ (editor().getHeight(), 528);
    EXPECT_EQ (surface().percentFromBounds(), 100);

    // A few more rounds of the surface's checks, any of which could save.
    vornaTest::runTimersDueWithin (3 * Surface::idleIntervalMs);
    EXPECT_FALSE (surface().getSettings().getFile().exists());
}

TEST_F (RescaleHostTest, TheMenuOffersTheSizesThatFitThisScreen)
{
    SKIP_UNLESS_KNOWN_SCREEN();
    const auto expected = sizesThatFitHere();

    open();
    ASSERT_TRUE (waitForConfirmed (100));

    for (auto p : nolRescale::sizeTable)
        EXPECT_EQ (surface().fitsOnDisplay (p), std::find (expected.begin(), expected.end(), p) != expected.end()) << p;

    ASSERT_TRUE (openMenu());
    EXPECT_EQ (rowTexts(), textsOf (expected));

    // 80 wide, one 32-pixel row per size, right edge 4 left of the button, bottom 8 above the editor's edge.
    const int n = (int) expected.size();
    auto* box = surface().getMenuBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), &content());
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (392, 528 - (n * 32 + 8) - 8, 80, n * 32 + 8));
    EXPECT_EQ (surface().getMenu()->getBounds(), juce::Rectangle<int> (0, 0, 80, n * 32 + 8));
    EXPECT_EQ (box->getAlpha(), 1.0f);
    EXPECT_TRUE (surface().menuHoldsEditor());

    for (int i = 0; i < n; ++i)
    {
        const auto& row = *surface().getMenu()->rows[(size_t) i];
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 4 + 32 * i, 80, 32));
        EXPECT_EQ (row.isCurrent, row.getPercent() == 100);
        EXPECT_TRUE (row.isEnabled());
        EXPECT_EQ (row.roundTop, i == 0);
        EXPECT_EQ (row.roundBottom, i == n - 1);
        EXPECT_EQ (row.font, rowFont);
    }

    EXPECT_TRUE (surface().getResizeButton().menuOpen);
}

TEST_F (RescaleHostTest, ChoosingASizeAsksTheHostAndSavesItOnceTheWindowFollowed)
{
    SKIP_UNLESS_KNOWN_SCREEN();
    const int largest = sizesThatFitHere().back();
    const int w = 512 * largest / 100, h = 528 * largest / 100;

    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());

    auto& row = *surface().getMenu()->rows.back();
    ASSERT_EQ (row.getPercent(), largest);
    sendClick (row, { 40, 16 });

    // The menu fades out; the host is asked at once (checked before the surface's timer can confirm the size).
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (editor().getWidth(), w);
    EXPECT_EQ (editor().getHeight(), h);
    EXPECT_EQ (surface().getRequestedPercent(), largest);
    EXPECT_FALSE (surface().getSettings().getFile().exists());

    ASSERT_TRUE (finishFade (Surface::menuClosed));
    EXPECT_FALSE (surface().isMenuPresent());
    ASSERT_TRUE (waitForConfirmed (largest));
    EXPECT_EQ (window->getWidth(), w);
    EXPECT_EQ (surface().getSettings().readPercent(), largest);

    // The next editor opens at the saved size.
    window.reset();
    open();
    EXPECT_EQ (editor().getWidth(), w) << sizes();
    EXPECT_TRUE (waitForConfirmed (largest)) << sizes();
}

TEST_F (RescaleHostTest, AHostThatKeepsItsWindowGetsTheConfirmedSizeBackAndNothingIsSaved)
{
    const struct
    {
        int from, asked;
    } cases[] = { { 75, 100 }, { 100, 75 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.from) + " % asked for " + std::to_string (c.asked) + " %");
        vornaTest::writeInterfaceSizeFile (c.from);
        open (false);

        // The window was made at the first size, so it matches.
        ASSERT_TRUE (waitForConfirmed (c.from)) << sizes();

        const auto start = juce::Time::getMillisecondCounter();
        surface().applySize (c.asked, true);
        EXPECT_EQ (editor().getWidth(), 512 * c.asked / 100);

        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return surface().getRequestedPercent() == 0; }));
        EXPECT_GE (juce::Time::getMillisecondCounter() - start, Surface::requestTimeoutMs);
        EXPECT_EQ (editor().getWidth(), 512 * c.from / 100);
        EXPECT_EQ (editor().getHeight(), 528 * c.from / 100);
        EXPECT_EQ (surface().getCurrentPercent(), c.from);
        EXPECT_EQ (surface().getSettings().readPercent(), c.from);
        window.reset();
    }
}

TEST_F (RescaleHostTest, AWindowLargerThanTheAskedSizeHasFollowed)
{
    const struct
    {
        vornaTest::MinimumWindowSize minimum;
        int from, asked;
        int windowWidth, windowHeight;
    } cases[] = {
        { { 392, 0 }, 100, 75, 392, 396 },   // a toolbar 8 pixels wider than the editor
        { { 400, 430 }, 100, 75, 400, 430 }, // larger both ways
        { { 520, 0 }, 100, 75, 520, 396 },   // as wide as 100 %, but not as high
        { { 392, 0 }, 75, 100, 512, 528 },   // wider than the minimum: no margin
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("minimum " + std::to_string (c.minimum.width) + " x " + std::to_string (c.minimum.height) + ", " + std::to_string (c.from) + " % asked for " + std::to_string (c.asked) + " %");
        vornaTest::writeInterfaceSizeFile (c.from);
        open (true, c.minimum);
        ASSERT_TRUE (waitForConfirmed (c.from)) << sizes();

        surface().applySize (c.asked, true);
        ASSERT_TRUE (waitForConfirmed (c.asked)) << sizes();
        EXPECT_EQ (surface().getSettings().readPercent(), c.asked);
        EXPECT_EQ (window->getBounds().withZeroOrigin(), juce::Rectangle<int> (c.windowWidth, c.windowHeight));
        EXPECT_EQ (editor().getBounds(), window->getLocalBounds());

        // The editor at the size asked for, at the top left; the rest plain margin.
        const int w = 512 * c.asked / 100, h = 528 * c.asked / 100;
        EXPECT_FLOAT_EQ (content().getTransform().mat00, (float) c.asked / 100.0f);
        EXPECT_FLOAT_EQ (content().getTransform().mat11, (float) c.asked / 100.0f);
        EXPECT_EQ (content().getBoundsInParent(), juce::Rectangle<int> (w, h));

        const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        EXPECT_NE (image.getPixelAt (w - 1, h - 1), juce::Colours::black); // the stand-in's frame
        int margin = 0, blackMargin = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (x >= w || y >= h)
                {
                    ++margin;
                    blackMargin += image.getPixelAt (x, y) == juce::Colours::black ? 1 : 0;
                }

        EXPECT_EQ (blackMargin, margin);

        // The next editor in that window opens at the saved size and keeps it.
        window.reset();
        open (true, c.minimum);
        EXPECT_TRUE (waitForConfirmed (c.asked)) << sizes();
        EXPECT_EQ (window->getBounds().withZeroOrigin(), juce::Rectangle<int> (c.windowWidth, c.windowHeight));
        window.reset();
    }
}

TEST_F (RescaleHostTest, ASavedSizeThatDoesNotFitShrinksOnceShownAndKeepsTheFile)
{
    SKIP_UNLESS_KNOWN_SCREEN();
    const auto fits = sizesThatFitHere();

    if (fits.back() == 200)
        GTEST_SKIP() << "every size fits this screen";

    vornaTest::writeInterfaceSizeFile (150);
    open();

    // Not showing yet when it asked, so it asked for the saved size.
    ASSERT_TRUE (waitForConfirmed (fits.back()));
    EXPECT_EQ (editor().getWidth(), 512 * fits.back() / 100);
    EXPECT_EQ (surface().getSettings().readPercent(), 150);
}

TEST_F (RescaleHostTest, MovingToADisplayWhereTheSizeNoLongerFitsShrinksIt)
{
    SKIP_UNLESS_KNOWN_SCREEN();
    vornaTest::writeInterfaceSizeFile (100);
    open();
    ASSERT_TRUE (waitForConfirmed (100));

    // The host reports a display scale of 2.5: a 100 % editor would take 1280 x 1320 screen pixels.
    editor().setScaleFactor (2.5f);
    ASSERT_TRUE (waitForConfirmed (75));
    EXPECT_EQ (editor().getWidth(), 384);
    EXPECT_EQ (window->getWidth(), 960);
    EXPECT_EQ (surface().getSettings().readPercent(), 100);

    // Back on a display where the saved size fits, a new editor asks for it again.
    window.reset();
    open();
    EXPECT_TRUE (waitForConfirmed (100));
}

TEST_F (RescaleHostTest, EscapeAClickOutsideAndTheButtonCloseTheMenuWithAFade)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));

    const std::function<void()> closers[] = {
        [&] { window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [&] { click (content(), { 100, 100 }); },
        [&] { clickButton(); },
    };

    for (size_t i = 0; i < std::size (closers); ++i)
    {
        ASSERT_TRUE (openMenu()) << i;
        juce::Component::SafePointer<Surface::MenuBox> box (surface().getMenuBox());
        ASSERT_NE (box, nullptr);

        closers[i]();
        EXPECT_EQ (surface().getMenuState(), Surface::menuClosing) << i;
        EXPECT_FALSE (surface().getResizeButton().menuOpen) << i;

        // Still there, fading, and no longer taking clicks; gone after the fade.
        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return ! surface().menuHoldsEditor(); })) << i;
        fadeClock.advance (100);
        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return box == nullptr || box->getAlpha() < 1.0f; })) << i;
        ASSERT_NE (box, nullptr) << i;
        EXPECT_TRUE (surface().isMenuPresent()) << i;
        EXPECT_GT (box->getAlpha(), 0.0f) << i;
        EXPECT_LT (box->getAlpha(), 1.0f) << i;
        bool clicksSelf = true, clicksChildren = true;
        box->getInterceptsMouseClicks (clicksSelf, clicksChildren);
        EXPECT_FALSE (clicksSelf || clicksChildren) << i;

        ASSERT_TRUE (finishFade (Surface::menuClosed)) << i;
        EXPECT_FALSE (surface().isMenuPresent()) << i;
        EXPECT_EQ (box, nullptr) << i;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << i;
        EXPECT_EQ (surface().getRequestedPercent(), 0) << i;
    }
}

TEST_F (RescaleHostTest, TheButtonDuringTheFadeOutReopensTheSameMenu)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());

    juce::Component::SafePointer<Surface::MenuBox> box (surface().getMenuBox());
    auto* firstRow = surface().getMenu()->rows.front().get();

    // The posted close has run and the fade is under way.
    surface().closeSizeMenu();
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return ! surface().menuHoldsEditor(); }));
    fadeClock.advance (100);
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return box == nullptr || box->getAlpha() < 1.0f; }));
    ASSERT_NE (box, nullptr);
    const auto alphaBefore = box->getAlpha();
    EXPECT_LT (alphaBefore, 1.0f);
    EXPECT_GT (alphaBefore, 0.0f);
    EXPECT_FALSE (surface().menuHoldsEditor());

    surface().showSizeMenu();
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    EXPECT_EQ (surface().getMenuBox(), box.getComponent());
    EXPECT_EQ (surface().getMenu()->rows.front().get(), firstRow);
    EXPECT_TRUE (surface().menuHoldsEditor());
    EXPECT_NEAR (box->getAlpha(), alphaBefore, 0.01f);
    ASSERT_TRUE (finishFade (Surface::menuOpen));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getAlpha(), 1.0f);

    // Reopened before the posted close ran: it finds the state changed and keeps holding the editor.
    surface().closeSizeMenu();
    surface().showSizeMenu();
    vornaTest::runPostedCalls();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (surface().menuHoldsEditor());
    EXPECT_TRUE (finishFade (Surface::menuOpen));
    EXPECT_EQ (surface().getMenuBox(), box.getComponent());
}

TEST_F (RescaleHostTest, TheMenuStaysShutWhileARequestIsPendingOrSomethingElseIsModal)
{
    open (false);
    ASSERT_TRUE (waitForConfirmed (100));

    surface().applySize (75, false); // this host will not follow
    clickButton();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_FALSE (surface().isMenuPresent());
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return surface().getRequestedPercent() == 0; }));

    juce::Component dialog;
    content().addAndMakeVisible (dialog);
    dialog.setBounds (0, 0, 100, 100);
    dialog.enterModalState (false);
    surface().showSizeMenu();
    EXPECT_FALSE (surface().isMenuPresent());
    dialog.exitModalState (0);
    content().removeChildComponent (&dialog);

    EXPECT_TRUE (openMenu());
}

TEST_F (RescaleHostTest, ARowWhoseSizeNoLongerFitsOnlyClosesTheMenu)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());

    auto& row = *surface().getMenu()->rows.front(); // 75 %
    editor().setScaleFactor (4.0f);                 // now nothing fits
    ASSERT_FALSE (surface().fitsOnDisplay (75));

    row.onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (surface().getRequestedPercent(), 0);
    editor().setScaleFactor (1.0f);
}

TEST_F (RescaleHostTest, NothingFittingOffersOneDisabledSmallestSize)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    editor().setScaleFactor (4.0f);
    surface().showSizeMenu();

    ASSERT_TRUE (surface().isMenuPresent());
    EXPECT_EQ (rowTexts(), juce::StringArray ("75%"));
    EXPECT_FALSE (surface().getMenu()->rows.front()->isEnabled());
    surface().dismissSizeMenu();
}

TEST_F (RescaleHostTest, TheRealEditorResizingItselfDismissesTheMenuAndAsksAgain)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());

    content().setSize (600, 400);
    EXPECT_FALSE (surface().isMenuPresent());
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (editor().getWidth(), 600);
    EXPECT_TRUE (waitForConfirmed (100));
}

TEST_F (RescaleHostTest, AnEditorThatRestacksItsLayersCanPutTheMenuBackInFront)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());

    juce::Component overlay;
    content().addAndMakeVisible (overlay);
    overlay.toFront (false);
    EXPECT_NE (content().getChildren().getLast(), surface().getMenuBox());

    nolRescale::SizeMenuBox::bringToFrontIn (content());
    EXPECT_EQ (content().getChildren().getLast(), surface().getMenuBox());
    content().removeChildComponent (&overlay);
}

TEST_F (RescaleHostTest, ClosingTheEditorWithTheMenuOpenLeavesNothingBehind)
{
    open();
    ASSERT_TRUE (waitForConfirmed (100));
    ASSERT_TRUE (openMenu());
    surface().closeSizeMenu(); // a close message is in flight

    window.reset();
    vornaTest::runPostedCalls();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (RescaleHostTest, AnAutomationClickThroughTheWindowReachesTheHostsQuestion)
{
    {
        vornaTest::ScopedWrapperType wrapper (juce::AudioProcessor::wrapperType_AAX);
        aaxProcessor = std::make_unique<vornaTest::TinyProcessor>();
    }

    auto inner = std::make_unique<vornaTest::ControlsEditor> (*aaxProcessor, aaxProcessor->state);
    auto* controls = inner.get();
    // Shared with the editor, which the fixture destroys after this body.
    auto keys = std::make_shared<nolSig::platform::PhysicalKeyState>();
    controls->setKeyStateSource ([keys] { return *keys; });

    window = std::make_unique<vornaTest::HostWindow> (
        std::make_unique<nolRescale::Editor> (*aaxProcessor, std::move (inner), "VORNA", rowFont));
    window->show();
    stepFadesByHand();
    ASSERT_TRUE (waitForConfirmed (100));

    const auto gain = aaxProcessor->state.getParameter ("gain");
    const auto before = gain->getValue();
    auto& shield = *controls->getGestureShield();

    // A plain click reaches the knob.
    *keys = vornaTest::keys (false, false, true);
    click (controls->knob, { 50, 80 });
    EXPECT_EQ (editor().getControlParameterIndex (shield), -1);

    // Ctrl+Windows: the shield takes it and the host's question finds the knob's parameter.
    *keys = vornaTest::keys (true, true, true);
    click (controls->knob, { 50, 80 });
    EXPECT_EQ (editor().getControlParameterIndex (shield), gain->getParameterIndex());
    EXPECT_EQ (gain->getValue(), before);

    // With the size menu open nothing is claimed.
    *keys = {};
    ASSERT_TRUE (openMenu());
    *keys = vornaTest::keys (true, true, true);
    EXPECT_FALSE (shield.hitTest (50, 80));
}

TEST_F (RescaleHostTest, PicturesOfTheHostWithItsMenuOpen)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VORNA_PICTURES_DIR", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set VORNA_PICTURES_DIR to write the pictures";

    for (int percent : { 75, 100, 150, 200 })
    {
        vornaTest::writeInterfaceSizeFile (percent);
        open();

        if (! waitForConfirmed (percent, 2000))
        {
            window.reset();
            continue; // does not fit this screen
        }

        ASSERT_TRUE (openMenu());

        // Hover the current row, as a user pointing at it sees it.
        for (auto& row : surface().getMenu()->rows)
            if (row->isCurrent)
                static_cast<juce::Component&> (*row).mouseEnter (vornaTest::makeMouseEvent (*row, { 40, 16 }, {}));

        static_cast<juce::Component&> (surface().getResizeButton())
            .mouseEnter (vornaTest::makeMouseEvent (surface().getResizeButton(), { 14, 14 }, {}));
        vornaTest::runMessageLoop (400);

        const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        const auto file = juce::File (folder).getChildFile ("size-menu-" + juce::String (percent) + ".png");
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        window.reset();
    }
}
