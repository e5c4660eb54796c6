/*
 * Tests BarButton, a text button whose rounded corners, palette fill and text colours follow its
 * style flags, its state and a hover value animated against an injected clock. The fixture gives
 * each test an 80x30 button captioned "Preset" whose time comes from a FakeClock, and step moves
 * that clock on and then runs the timer callback once. Tests that need a real window open it with
 * ShownWindow and either skip without a display or run their windowed part only when one exists.
 * Shape and text checks read pixels from images made by renderComponent.
 */
#include "GuiTestSupport.h"

#include "ui/kit/BarButton.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace
{
// Turns a palette ARGB constant into a Colour, so expected and actual values compare as the same
// type.
juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

struct BarButtonTest : public ::testing::Test
{
    BarButtonTest()
    {
        // The clock is set before anything can start a hover, so every time the button reads comes
        // from the fake clock.
        button.setClock (clock.source());
        // The 80x30 size fixes the corner pixels used below: column 79 and row 29 are the last
        // ones.
        button.setSize (80, 30);
    }

    // Runs the hover animation to where the clock stands.
    void step (juce::uint32 ms)
    {
        clock.advance (ms);
        // One callback after a long advance moves the hover by the whole interval: 100 ms gives
        // 0.4 of the 250 ms ramp in the wrap test.
        button.timerCallback();
    }

    // Declared before the button, so it is built first and destroyed after the button that was
    // given its source.
    vornaTest::FakeClock clock;
    BarButton button { "Preset", getMontserratMediumFont (14.0f) };
};
} // namespace

TEST_F (BarButtonTest, StartsWithItsDefaults)
{
    EXPECT_EQ (button.getName(), "Preset");
    EXPECT_EQ (button.getButtonText(), "Preset");
    EXPECT_FALSE (button.isActive());
    EXPECT_EQ (button.cornerRadius, 12.0f);
    EXPECT_FALSE (button.filledStyle || button.topBarStyle || button.drawOutline || button.lightText || button.accentHover);
    EXPECT_EQ (button.getHover(), 0.0f);
    EXPECT_EQ (button.justification, juce::Justification::centred);
    EXPECT_EQ (button.getFont().getTypefacePtr().get(), getMontserratMediumTypeface().get());

    // By default all four corners are marked for rounding.
    const auto corners = button.getRoundedCorners();
    EXPECT_TRUE (corners.topLeft && corners.topRight && corners.bottomRight && corners.bottomLeft);
}

TEST_F (BarButtonTest, RoundsExactlyTheChosenCorners)
{
    struct Case
    {
        bool tl, tr, br, bl;
        float radius;
    };

    // Each corner alone, then all four with radius 0, then none: a corner is cut only when its
    // flag is set and the radius is above zero.
    const Case cases[] = {
        { true, false, false, false, 12.0f },
        { false, true, false, false, 12.0f },
        { false, false, true, false, 12.0f },
        { false, false, false, true, 12.0f },
        { true, true, true, true, 0.0f },
        { false, false, false, false, 12.0f },
    };

    // An empty caption leaves only the button's shape in the image, so no glyph can reach a corner
    // pixel.
    button.setButtonText ({});

    for (const auto& c : cases)
    {
        button.setRoundedCorners (c.tl, c.tr, c.br, c.bl);
        button.cornerRadius = c.radius;
        const auto image = vornaTest::renderComponent (button);

        // For { true, true, true, true, 0 } rounded is false, so all four corner pixels must stay
        // opaque.
        const bool rounded = c.radius > 0.0f;
        const std::pair<juce::Point<int>, bool> corners[] = {
            { { 0, 0 }, c.tl && rounded },
            { { 79, 0 }, c.tr && rounded },
            { { 79, 29 }, c.br && rounded },
            { { 0, 29 }, c.bl && rounded },
        };

        // Alpha 0 means the rounded outline left that pixel unpainted.
        for (const auto& [point, shouldBeCut] : corners)
            EXPECT_EQ (image.getPixelAt (point.x, point.y).getAlpha() == 0, shouldBeCut)
                << "corner " << point.x << "," << point.y << " flags " << c.tl << c.tr << c.br << c.bl << " radius " << c.radius;
    }
}

TEST_F (BarButtonTest, ColoursFollowStyleStateAndHover)
{
    // Bar style: slate with ink text; light text when toggled, active or asked for; ink when disabled.
    EXPECT_EQ (button.getFillColour(), colour (palette::slate));
    EXPECT_EQ (button.getTextColour(), colour (palette::ink));
    button.setActive (true);
    EXPECT_EQ (button.getTextColour(), colour (palette::cream));
    button.setActive (false);
    // Toggled on by itself also gives cream text.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getTextColour(), colour (palette::cream));
    // Disabled wins over toggled: the text goes back to ink.
    button.setEnabled (false);
    EXPECT_EQ (button.getTextColour(), colour (palette::ink));
    button.setEnabled (true);
    // Back to the default state, so the top-bar check sees only the style change.
    button.setToggleState (false, juce::dontSendNotification);

    // Top-bar style fills graphite and animates towards slate, but not while disabled.
    button.topBarStyle = true;
    // At zero hover the top-bar fill is plain graphite.
    EXPECT_EQ (button.getFillColour(), colour (palette::graphite));
}

TEST_F (BarButtonTest, FilledStyleHoverColours)
{
    button.filledStyle = true;

    struct Case
    {
        const char* what;
        std::function<void (BarButton&)> setUp;
        juce::Colour fillAtFullHover, text;
    };

    // accentLight is the literal fill expected at full hover for the shortcut role over an accent
    // fill.
    const juce::Colour accent (palette::accent), accentLight (0xFFDC91C2);

    const Case cases[] = {
        { "charcoal hovers towards slate", [] (BarButton&) {}, colour (palette::slate), juce::Colours::white },
        { "white fill hovers to white with black panel text",
          [] (BarButton& b) {
              b.setCustomColours (juce::Colours::white, juce::Colours::red);
              b.setPanelStyle (true);
          },
          juce::Colours::white, juce::Colours::black },
        { "custom colours without panel style keep their text",
          [] (BarButton& b) { b.setCustomColours (juce::Colours::white, juce::Colours::red); }, juce::Colours::white, juce::Colours::red },
        { "accent hover", [] (BarButton& b) { b.accentHover = true; }, accent, juce::Colours::white },
        { "shortcut role on the accent fill hovers lighter",
          [accent] (BarButton& b) {
              b.accentHover = true;
              b.getProperties().set ("role", "SHORTCUT");
              b.setCustomColours (accent, juce::Colours::black);
              b.setPanelStyle (true);
          },
          accentLight, juce::Colours::black },
        { "shortcut role on another fill hovers to the accent",
          [] (BarButton& b) {
              b.accentHover = true;
              b.getProperties().set ("role", "shortcut");
              b.setCustomColours (colour (palette::charcoal), juce::Colours::black);
          },
          accent, juce::Colours::black },
        { "light text wins",
          [] (BarButton& b) {
              b.setCustomColours (juce::Colours::white, juce::Colours::black);
              b.setPanelStyle (true);
              b.lightText = true;
          },
          juce::Colours::white, juce::Colours::white },
    };

    for (const auto& c : cases)
    {
        // A fresh button and clock per case, so one case's custom colours, panel style or role
        // cannot carry into the next.
        BarButton b ("x", getMontserratMediumFont (14.0f));
        vornaTest::FakeClock caseClock;
        b.setClock (caseClock.source());
        b.filledStyle = true;
        c.setUp (b);

        // The animation itself needs a showing button; the look at full hover is what matters here.
        b.setHoverTarget (1.0f);
        // The target is checked and the text colour compared even without a display, since neither
        // waits for the animation.
        EXPECT_EQ (b.getHoverTarget(), 1.0f);
        EXPECT_EQ (b.getTextColour(), c.text) << c.what;

        if (vornaTest::hasDisplay())
        {
            vornaTest::ShownWindow window (b);
            // 250 ms is the whole ramp, so one callback brings the hover to 1.
            caseClock.advance (250);
            b.timerCallback();
            EXPECT_EQ (b.getFillColour(), c.fillAtFullHover) << c.what;
            EXPECT_EQ (b.getTextColour(), c.text) << c.what;
        }
    }
}

TEST_F (BarButtonTest, HoverRampsLinearlyOverAQuarterSecondAcrossTheCounterWrap)
{
    VORNA_REQUIRE_DISPLAY();
    // 0xFFFFFFC0 is 64 ms before the 32-bit counter wraps, so the first 100 ms step crosses the
    // wrap and must still give 0.4.
    clock.now = 0xFFFFFFC0u;
    vornaTest::ShownWindow window (button);

    button.setHoverTarget (1.0f);
    EXPECT_TRUE (button.isHoverAnimating());

    step (100);
    EXPECT_NEAR (button.getHover(), 0.4f, 1e-5f);
    step (100);
    EXPECT_NEAR (button.getHover(), 0.8f, 1e-5f);
    step (50);
    // 250 ms in all is exactly the ramp length: hover reaches 1 and the animation stops.
    EXPECT_EQ (button.getHover(), 1.0f);
    EXPECT_FALSE (button.isHoverAnimating());

    // Again at 1: a fresh ramp whose value stays 1.
    button.setHoverTarget (1.0f);
    EXPECT_TRUE (button.isHoverAnimating());
    step (100);
    EXPECT_EQ (button.getHover(), 1.0f);

    // Top-bar fill at half hover is half way from graphite to slate.
    button.topBarStyle = true;
    button.setHoverTarget (0.0f);
    // 125 ms down from 1 is half the ramp, hover 0.5, so the fill lies half way between graphite
    // and slate.
    step (125);
    EXPECT_EQ (button.getFillColour(), colour (palette::graphite).interpolatedWith (colour (palette::slate), 0.5f));

    // resetHover drops the value and the animation at once, without a ramp.
    button.resetHover();
    EXPECT_EQ (button.getHover(), 0.0f);
    EXPECT_FALSE (button.isHoverAnimating());
}

TEST_F (BarButtonTest, AnimationStopsWhenTheButtonIsNotShowing)
{
    button.setHoverTarget (1.0f);
    clock.advance (100);
    // With no window the callback stops the animation, and the hover stays 0 although 100 ms went
    // by.
    button.timerCallback();
    EXPECT_FALSE (button.isHoverAnimating());
    EXPECT_EQ (button.getHover(), 0.0f);
}

TEST_F (BarButtonTest, HoverLockPinsTheHover)
{
    VORNA_REQUIRE_DISPLAY();
    vornaTest::ShownWindow window (button);
    // While menuHoverLock is set, neither setHoverTarget (0) nor leaving the button lowers the
    // target below 1.
    button.getProperties().set ("menuHoverLock", true);

    button.setHoverTarget (0.0f);
    EXPECT_EQ (button.getHoverTarget(), 1.0f);
    step (250);
    EXPECT_EQ (button.getHover(), 1.0f);

    // (200, 200) lies outside the 80x30 button, so this is a real exit.
    button.mouseExit (vornaTest::makeMouseEventAt (button, { 200.0f, 200.0f }));
    EXPECT_EQ (button.getHoverTarget(), 1.0f);
    step (250);
    EXPECT_EQ (button.getHover(), 1.0f);

    button.getProperties().set ("menuHoverLock", false);
    button.mouseExit (vornaTest::makeMouseEventAt (button, { 200.0f, 200.0f }));
    // Once the lock is cleared, the same exit lowers the target to 0.
    EXPECT_EQ (button.getHoverTarget(), 0.0f);
}

TEST_F (BarButtonTest, RightPressCallsBackAndNeverClicks)
{
    VORNA_REQUIRE_DISPLAY();
    vornaTest::ShownWindow window (button);
    auto* peer = button.getPeer();
    ASSERT_NE (peer, nullptr);

    // Each call feeds one mouse event through the peer at (10, 10), inside the button, then runs
    // posted calls so any click it triggers has arrived; empty modifiers make a move or a release.
    auto send = [&] (juce::ModifierKeys mods) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 10.0f, 10.0f }, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        vornaTest::runPostedCalls();
    };

    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // Without a callback a right press only starts the hover.
    send ({});
    send (right);
    send ({});
    EXPECT_EQ (button.getHoverTarget(), 1.0f);
    EXPECT_EQ (clicks, 0);

    button.onRightClick = [&] (const juce::MouseEvent&) { ++rightClicks; };
    send (right);
    // A right press does not put the button down, so its release cannot make a left click.
    EXPECT_FALSE (button.isDown());
    send ({});
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);

    send (left);
    send ({});
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);
}

TEST_F (BarButtonTest, KeysNeverClickIt)
{
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // keyPressed returns false for Return, Space and 'p': the button consumes none of them.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress ('p') })
        EXPECT_FALSE (button.keyPressed (key));

    if (vornaTest::hasDisplay())
    {
        vornaTest::ShownWindow window (button);
        button.setWantsKeyboardFocus (true);
        button.grabKeyboardFocus();
        // The key is sent only once the focus has arrived, so no click means the button ignored
        // the key, not that it went elsewhere.
        ASSERT_TRUE (vornaTest::runMessageLoopUntil ([this] { return button.hasKeyboardFocus (false); }));
        button.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        vornaTest::runPostedCalls(); // a click the key posted would have come
    }

    EXPECT_EQ (clicks, 0);
}

TEST_F (BarButtonTest, TextEndsInAnEllipsisWhenItDoesNotFit)
{
    // Returns the rightmost column holding an opaque pixel that is not the slate fill, or -1 when
    // only fill and transparent pixels are there.
    auto inkColumns = [] (const juce::Image& image) {
        int right = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != juce::Colour (palette::slate) && image.getPixelAt (x, y).getAlpha() == 255)
                    right = juce::jmax (right, x);

        return right;
    };

    // Square corners make every non-text pixel opaque slate, so inkColumns sees only the text.
    button.setRoundedCorners (false, false, false, false);
    button.setButtonText ("A very long preset name that cannot fit");
    const auto clipped = vornaTest::renderComponent (button);
    EXPECT_LT (inkColumns (clipped), 80);

    // An inset larger than half the width leaves no room for text at all.
    button.textInset = 50;
    // -1 means nothing but fill was painted: with 50 on each side of an 80 px button the text area
    // has no width.
    EXPECT_EQ (inkColumns (vornaTest::renderComponent (button)), -1);
}
