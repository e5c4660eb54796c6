/*
 * Drives the overlay widgets from ui/kit through their timing, state and paint behaviour. The
 * OverlayTest fixture gives an EphemeralOverlay a fake clock, and step advances that clock and
 * then calls tick with the new absolute time. Flash and fade timings can therefore be checked
 * millisecond by millisecond, including across the 32-bit counter wrap. The SmallKnobTextOverlay
 * tests pass explicit times to dragEnded and tick instead. The ToggleImageButton and InfoPanel
 * tests render components and inspect individual pixels, with solidImage supplying two-coloured
 * source images.
 */
#include "GuiTestSupport.h"

#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/SmallKnobTextOverlay.h"
#include "ui/kit/ToggleImageButton.h"

namespace
{
struct OverlayTest : public ::testing::Test
{
    OverlayTest()
    {
        overlay.setClock (clock.source());
        overlay.setSize (40, 20);
    }

    void step (juce::uint32 ms)
    {
        clock.advance (ms);
        // tick receives the absolute clock value, so the overlay works out elapsed time from its
        // own stored start times.
        overlay.tick (clock.now);
    }

    vornaTest::FakeClock clock;
    EphemeralOverlay overlay;
};

// Left half in one colour, right half in the other; for an odd width the right half takes the
// extra column, w - w / 2.
juce::Image solidImage (int w, int h, juce::Colour left, juce::Colour right)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (left);
    g.fillRect (0, 0, w / 2, h);
    g.setColour (right);
    g.fillRect (w / 2, 0, w - w / 2, h);
    return image;
}
} // namespace

TEST_F (OverlayTest, StartsHiddenAndLetsClicksThrough)
{
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    // Defaults: hidden, fully transparent, click-through, and a white with alpha 0x33.
    EXPECT_EQ (overlay.colour, juce::Colour (0x33FFFFFF));
}

TEST_F (OverlayTest, FlashRisesFallsRepeatsAndHides)
{
    clock.now = 0xFFFFFF00u; // the counter wraps during the second flash
    // Rise 100 ms to a peak alpha of 0.8, fall 200 ms, two flashes. Trace: 50 ms gives 0.4, 100 ms
    // the peak, 100 ms more gives 0.4, 100 ms more gives 0 and starts the second flash, which
    // peaks after 100 ms and ends hidden 200 ms later.
    overlay.flash (100, 200, 0.8f, 2);
    EXPECT_TRUE (overlay.isVisible());

    struct Step
    {
        juce::uint32 advance;
        float alpha;
        bool visible;
    };

    const Step steps[] = {
        { 50, 0.4f, true },
        { 50, 0.8f, true }, // rising, then the peak starts the fall
        { 100, 0.4f, true },
        { 100, 0.0f, true }, // fallen: the second flash starts
        { 100, 0.8f, true },
        { 200, 0.0f, false },
    };

    for (const auto& s : steps)
    {
        step (s.advance);
        EXPECT_NEAR (overlay.getAlpha(), s.alpha, 0.005f) << "at " << clock.now;
        EXPECT_EQ (overlay.isVisible(), s.visible) << "at " << clock.now;
    }

    // The flashes take 600 ms from 256 ms before the wrap, so the clock ends at 344 after
    // wrapping.
    EXPECT_LT (clock.now, 0x1000u);
    step (100);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (OverlayTest, FlashClampsItsArguments)
{
    // Zero and negative times, an alpha above 1 and zero repeats are clamped: 1 ms reaches a peak
    // of 1, the next millisecond ends the single flash and hides the overlay.
    overlay.flash (0, -5, 3.0f, 0);
    step (1);
    EXPECT_EQ (overlay.getAlpha(), 1.0f);
    step (1);
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getRepeatsLeft(), 0);
}

TEST_F (OverlayTest, FadeInStaysAndFadeOutHides)
{
    overlay.fadeOut(); // hidden at 0: nothing to do
    EXPECT_FALSE (overlay.isVisible());
    // A fadeOut while hidden does not switch the mode away from flashing.
    EXPECT_EQ (overlay.getMode(), EphemeralOverlay::flashMode);

    // The fade-in takes 250 ms: 125 ms reaches half the target, 0.36 of 0.72.
    overlay.fadeIn (0.72f);
    step (125);
    EXPECT_NEAR (overlay.getAlpha(), 0.36f, 0.005f);
    step (125);
    EXPECT_NEAR (overlay.getAlpha(), 0.72f, 0.005f);

    // Once faded in, the overlay holds its alpha however long ticks go on.
    for (int i = 0; i < 5; ++i)
        step (1000);

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_NEAR (overlay.getAlpha(), 0.72f, 0.005f);

    overlay.fadeOut();
    step (125);
    EXPECT_NEAR (overlay.getAlpha(), 0.36f, 0.005f);
    // Fading out also takes 250 ms, and at 0 it hides itself.
    step (125);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (OverlayTest, PaintsTheChosenCornersOnly)
{
    overlay.colour = juce::Colours::white;

    struct Case
    {
        paintHelpers::Corners corners;
        float radius;
        bool topLeftCut, topRightCut;
    };

    // The first corner flag cuts the top-left pixel and the second the top-right; a radius of 0
    // cuts nothing even with all flags set, and the bottom corners stay opaque in every case.
    for (const auto& c : { Case { { true, false, false, false }, 12.0f, true, false },
                           Case { { true, true, true, true }, 0.0f, false, false },
                           Case { { false, true, false, false }, 8.0f, false, true } })
    {
        overlay.roundedCorners = c.corners;
        overlay.cornerRadius = c.radius;

        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        // paint is called directly on an image of the overlay's 40x20 size, with no parent or
        // visibility needed.
        overlay.paint (g);

        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() == 0, c.topLeftCut);
        EXPECT_EQ (image.getPixelAt (39, 0).getAlpha() == 0, c.topRightCut);
        EXPECT_GT (image.getPixelAt (39, 19).getAlpha(), 250);
        EXPECT_GT (image.getPixelAt (0, 19).getAlpha(), 250);
    }
}

TEST (SmallKnobOverlay, ValueTextFromTheKnob)
{
    SmallKnobTextOverlay overlay;
    // With no slider attached the value text is empty.
    EXPECT_EQ (overlay.getValueText(), "");

    juce::Slider knob;
    knob.setRange (0.0, 20000.0);
    overlay.slider = &knob;

    struct Case
    {
        int mode;
        double value;
        std::function<juce::String (double)> text;
        juce::String expected;
    };

    // Mode 1 shows the value as a whole number with a percent sign, rounded as the first two cases
    // show. In mode 0 a plain number gets "hz" appended, a word is trimmed and upper-cased, and a
    // text like "1.2kHz" passes unchanged.
    const Case cases[] = {
        { 1, 49.5, nullptr, "50%" },
        { 1, 48.5, nullptr, "48%" },
        { 0, 999.6, nullptr, "1000hz" },
        { 0, 10.0, [] (double) { return juce::String (" Off "); }, "OFF" },
        { 0, 1200.0, [] (double v) { return juce::String ((int) v); }, "1200hz" },
        { 0, 1200.0, [] (double) { return juce::String ("1.2kHz"); }, "1.2kHz" },
    };

    for (const auto& c : cases)
    {
        overlay.valueMode = c.mode;
        knob.textFromValueFunction = c.text;
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (overlay.getValueText(), c.expected);
    }
}

TEST (SmallKnobOverlay, ShowsTheValueWhileDraggingThenFadesBackToTheLabel)
{
    juce::Slider knob;
    knob.setRange (0.0, 100.0);
    knob.setValue (30.0);

    SmallKnobTextOverlay overlay;
    overlay.slider = &knob;
    overlay.valueMode = 1;
    overlay.labelText = "MIX";
    overlay.setSize (60, 20);

    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    // Without a drag start, release and value changes do nothing.
    overlay.valueChanged();
    overlay.dragEnded (100);
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::idle);
    EXPECT_EQ (overlay.getValueAlpha(), 0.0f);

    const auto labelOnly = vornaTest::renderComponent (overlay);

    overlay.dragStarted();
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::dragging);
    EXPECT_EQ (overlay.getValueAlpha(), 1.0f);
    EXPECT_GT (vornaTest::countDifferentPixels (vornaTest::renderComponent (overlay), labelOnly), 0);

    // Release falls 1024 ms before the counter wraps, so the 1500 ms hold and the fade after it
    // are timed across the wrap.
    const juce::uint32 release = 0xFFFFFC00u; // 1024 ms before the counter wraps
    overlay.dragEnded (release);
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::released);

    // The value holds at full alpha until exactly 1500 ms after release, then fades to 0 over 250
    // ms: 125 ms in, alpha is 0.5.
    overlay.tick (release + 1499);
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::released);
    overlay.tick (release + 1500);
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::fading);
    EXPECT_EQ (overlay.getValueAlpha(), 1.0f);
    overlay.tick (release + 1625);
    EXPECT_NEAR (overlay.getValueAlpha(), 0.5f, 1e-5f);
    overlay.tick (release + 1750);
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::idle);
    EXPECT_EQ (overlay.getValueAlpha(), 0.0f);
    // Once idle, the overlay paints exactly as it did before the drag.
    EXPECT_EQ (vornaTest::countDifferentPixels (vornaTest::renderComponent (overlay), labelOnly), 0);

    // A new drag during the fade brings the value back at full weight.
    overlay.dragStarted();
    overlay.dragEnded (5000);
    // 6600 is 1600 ms after the release at 5000, which falls inside the fade window of 1500 to
    // 1750 ms.
    overlay.tick (6600);
    overlay.dragStarted();
    EXPECT_EQ (overlay.getState(), SmallKnobTextOverlay::dragging);
    EXPECT_EQ (overlay.getValueAlpha(), 1.0f);
}

TEST (ToggleImage, DrawsTheImageOfItsState)
{
    ToggleImageButton button ("switch");
    button.setSize (20, 20);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    // A 2:1 image covers the square, cropped to its middle half.
    button.offImage = solidImage (40, 20, juce::Colours::red, juce::Colours::blue);

    // The 40x20 image is scaled to cover the 20x20 button, and its middle 20 columns are kept: 10
    // red on the left, 10 blue on the right.
    auto image = vornaTest::renderComponent (button);
    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (17, 10), juce::Colours::blue);

    // Only an off image: shown in both states unless the fallback is off.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (vornaTest::renderComponent (button).getPixelAt (2, 10), juce::Colours::red);
    button.noImageFallback = true;
    EXPECT_EQ (vornaTest::renderComponent (button).getPixelAt (2, 10).getAlpha(), 0);

    button.onImage = solidImage (20, 20, juce::Colours::green, juce::Colours::green);
    button.onText = "ON";
    const auto withText = vornaTest::renderComponent (button);
    EXPECT_EQ (withText.getPixelAt (1, 1), juce::Colours::green);
    // The on text is drawn over the on image, so the render differs from the plain green square.
    EXPECT_GT (vornaTest::countDifferentPixels (withText, solidImage (20, 20, juce::Colours::green, juce::Colours::green)), 0);
}

TEST (ToggleImage, DrawOnlyWhenDownShowsThePressedImageDimmed)
{
    ToggleImageButton button ("footswitch");
    button.setSize (20, 20);
    button.offImage = solidImage (20, 20, juce::Colours::white, juce::Colours::white);
    button.drawOnlyWhenDown = true;

    // With drawOnlyWhenDown the released button paints nothing; pressed, it paints the off image
    // at about 217 of 255 alpha.
    EXPECT_EQ (vornaTest::renderComponent (button).getPixelAt (10, 10).getAlpha(), 0);

    button.setState (juce::Button::buttonDown);
    EXPECT_NEAR (vornaTest::renderComponent (button).getPixelAt (10, 10).getAlpha(), 217, 1);
}

TEST (InfoPanelTest, PaintsAGlassPanelOverItsBounds)
{
    InfoPanel panel;
    panel.setSize (100, 60);
    const auto image = vornaTest::renderComponent (panel);

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);     // rounded corner
    EXPECT_GT (image.getPixelAt (50, 30).getAlpha(), 200); // dark glass
    EXPECT_LT (image.getPixelAt (50, 30).getRed(), 40);
    // The top edge is lighter than a pixel 3 rows lower, which shows the border.
    EXPECT_GT (image.getPixelAt (50, 0).getRed(), image.getPixelAt (50, 3).getRed()); // light border
}
