/*
 * Tests MsDelayForPhaseControl, a box that shows a value from 0 to 6 with two decimals and edits
 * it by drag, wheel, double-click and alt-click. The box talks to its host through four callbacks:
 * get, set, begin and end. The fixture wires them to a plain float and logs each set, begin and
 * end into events; takeEvents returns the log joined and clears it, so every test compares the
 * exact gesture sequence. A FakeClock drives polling, hover and the timed end of wheel gestures
 * through tick, and quantise is tested on its own without a component.
 */
#include "GuiTestSupport.h"

#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/Palette.h"

#include <limits>

namespace
{
struct DelayBoxTest : public ::testing::Test
{
    DelayBoxTest()
    {
        box.setClock (clock.source());
        box.setSize (80, 28);
        // Tests that change parameter first call connect again, and the box then shows the new
        // value.
        connect();
    }

    void connect()
    {
        box.setCallbacks ([this] { return parameter; },
                          [this] (float v) {
                              parameter = v;
                              // Logged with two decimals, so a set of 3.0 reads "set 3.00".
                              events.add ("set " + juce::String (v, 2));
                          },
                          [this] { events.add ("begin"); },
                          [this] { events.add ("end"); });
    }

    juce::MouseEvent at (int y, juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        // All events land at x 40; only y matters for dragging, and the left button is the
        // default.
        return vornaTest::makeMouseEventAt (box, { 40.0f, (float) y }, mods);
    }

    void wheel (float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        box.mouseWheelMove (at (10, mods), vornaTest::makeWheel (deltaY, reversed));
    }

    juce::String takeEvents()
    {
        const auto joined = events.joinIntoString (", ");
        events.clear();
        return joined;
    }

    // The box ends an open gesture when it is destroyed, so what its callbacks touch outlives it.
    vornaTest::FakeClock clock;
    // The value the get callback returns and the set callback writes.
    float parameter = 0.0f;
    juce::StringArray events;
    MsDelayForPhaseControl box;
};

const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
} // namespace

TEST (DelayBox, QuantisesToHundredthsWithinTheRange)
{
    // Values are clamped to 0..6 and rounded to the nearest hundredth (0.005 to 0.01, 2.344 to
    // 2.34); NaN gives 0, and -0 gives +0, as the signbit check shows.
    const std::pair<float, float> cases[] = {
        { -1.0f, 0.0f },
        { 7.0f, 6.0f },
        { 3.14159f, 3.14f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { 0.005f, 0.01f },
        { 2.344f, 2.34f },
        { 6.0f, 6.0f },
        { -0.0f, 0.0f },
    };

    for (const auto& [in, out] : cases)
        EXPECT_FLOAT_EQ (MsDelayForPhaseControl::quantise (in), out) << in;

    EXPECT_FALSE (std::signbit (MsDelayForPhaseControl::quantise (-0.0f)));
}

TEST_F (DelayBoxTest, ShowsTheValueWithTwoDecimals)
{
    const std::pair<float, const char*> cases[] = { { 0.0f, "0.00ms" }, { 1.25f, "1.25ms" }, { 6.0f, "6.00ms" }, { -0.0f, "0.00ms" } };

    for (const auto& [value, text] : cases)
    {
        parameter = value;
        connect();
        EXPECT_EQ (box.getDisplayedText(), text);
    }
}

TEST_F (DelayBoxTest, DragsOverSevenHundredFiftyPixelsOrSixThousandWithShift)
{
    // 375 px upwards gives 3.0, so the full 6 ms range takes 750 px; the release sends the value
    // once more before the end.
    box.mouseDown (at (400));
    box.mouseDrag (at (25));
    box.mouseUp (at (25));
    EXPECT_FLOAT_EQ (parameter, 3.0f);
    EXPECT_EQ (takeEvents(), "begin, set 3.00, set 3.00, end");

    // With Shift, 100 px gives 0.1, so the range takes 6000 px, and the step starts from the 3.0
    // already set.
    box.mouseDown (at (200, shiftLeft));
    box.mouseDrag (at (100, shiftLeft));
    box.mouseUp (at (100));
    EXPECT_FLOAT_EQ (parameter, 3.1f);
    EXPECT_EQ (takeEvents(), "begin, set 3.10, set 3.10, end");
}

TEST_F (DelayBoxTest, PressWithoutMovingStillSendsTheValueOnce)
{
    parameter = 1.5f;
    // Even with no movement, the release sends the current value inside the gesture.
    box.mouseDown (at (10));
    box.mouseUp (at (10));
    EXPECT_EQ (takeEvents(), "begin, set 1.50, end");
}

TEST_F (DelayBoxTest, AltClickResetsAsAGestureOfItsOwn)
{
    box.mouseDown (at (10, altLeft)); // already at 0: nothing sent
    EXPECT_EQ (takeEvents(), "");

    parameter = 2.5f;
    // A non-zero value makes the alt-click a complete begin, set 0, end of its own, and no drag is
    // left open.
    box.mouseDown (at (10, altLeft));
    EXPECT_EQ (takeEvents(), "begin, set 0.00, end");
    EXPECT_EQ (box.getDisplayedValue(), 0.0f);
    EXPECT_FALSE (box.isDragging());
}

TEST_F (DelayBoxTest, RightPressIsIgnored)
{
    parameter = 2.0f;
    // Right presses, drags and releases send no callback at all.
    box.mouseDown (at (10, right));
    box.mouseDrag (at (-100, right));
    box.mouseUp (at (-100, right));
    EXPECT_EQ (takeEvents(), "");
    EXPECT_FALSE (box.isDragging());
}

TEST_F (DelayBoxTest, WheelNotchesMakeOneGestureThatEndsAQuarterSecondLater)
{
    parameter = 1.0f;
    connect();

    // Each notch of 0.1 adds one hundredth, and all five notches share a single begin.
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (30);
        wheel (0.1f);
    }

    EXPECT_FLOAT_EQ (parameter, 1.05f);
    EXPECT_EQ (takeEvents(), "begin, set 1.01, set 1.02, set 1.03, set 1.04, set 1.05");
    EXPECT_TRUE (box.isWheelGestureActive());

    // The gesture ends only when more than 250 ms have passed since the last notch: +250 keeps it
    // open and +251 ends it.
    box.tick (clock.now + 250);
    EXPECT_TRUE (box.isWheelGestureActive());
    box.tick (clock.now + 251);
    EXPECT_EQ (takeEvents(), "end");

    // Downwards, and reversed wheels turn the direction round.
    wheel (-0.1f);
    wheel (-0.1f, {}, true);
    // -0.1 brings the value to 1.04; the same delta on a reversed wheel counts upwards, back to
    // 1.05.
    EXPECT_FLOAT_EQ (parameter, 1.05f);

    // A press ends an open wheel gesture at once.
    box.mouseDown (at (10));
    // The press sends the end of the open wheel gesture before its own begin.
    EXPECT_EQ (takeEvents(), "begin, set 1.04, set 1.05, end, begin");
    box.mouseUp (at (10));
}

TEST_F (DelayBoxTest, ShiftWheelMovesATenthOfAStepANotch)
{
    parameter = 1.0f;
    connect();

    // With Shift each notch is a tenth of a hundredth; notches that leave the hundredths value
    // unchanged send no set, so nine of them produce one.
    for (int i = 0; i < 9; ++i)
        wheel (1.0f, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));

    EXPECT_FLOAT_EQ (parameter, 1.01f); // 1.009 shows as 1.01
    EXPECT_EQ (takeEvents(), "begin, set 1.01");
}

TEST_F (DelayBoxTest, WheelAtTheTopSendsNoValueButStillAGesture)
{
    parameter = 6.0f;
    connect();
    // At 6 the notch is clamped and sends no set, but the gesture still opens and closes.
    wheel (1.0f);
    box.tick (clock.now + 300);
    EXPECT_EQ (takeEvents(), "begin, end");
    EXPECT_FLOAT_EQ (parameter, 6.0f);
}

TEST_F (DelayBoxTest, DoubleClickResetsInsideOrOutsideAGesture)
{
    parameter = 2.0f;
    connect();
    box.mouseDoubleClick (at (10));
    EXPECT_EQ (takeEvents(), "begin, set 0.00, end");

    // Inside a drag: reset within it, and the drag carries on from 0.
    parameter = 2.0f;
    box.mouseDown (at (300));
    box.mouseDoubleClick (at (300));
    box.mouseDrag (at (225));
    box.mouseUp (at (225));
    // The drag from 300 to 225 is 75 px, 75 × 6 / 750 = 0.6, added to the 0 left by the reset.
    EXPECT_EQ (takeEvents(), "begin, set 0.00, set 0.60, set 0.60, end");
}

TEST_F (DelayBoxTest, PollsTheValueOnlyOutsideGestures)
{
    box.tick (clock.now);
    parameter = 4.0f; // automation
    // At 20 ms the last poll is under 33 ms old, so the shown value keeps 0; at 40 ms it picks up
    // 4.
    box.tick (clock.now + 20);
    EXPECT_FLOAT_EQ (box.getDisplayedValue(), 0.0f); // polled less than 33 ms ago
    box.tick (clock.now + 40);
    EXPECT_FLOAT_EQ (box.getDisplayedValue(), 4.0f);

    box.mouseDown (at (100));
    parameter = 1.0f;
    // During a press the box does not poll, so the 1.0 written from outside is not shown.
    box.tick (clock.now + 200);
    EXPECT_FLOAT_EQ (box.getDisplayedValue(), 4.0f);
    box.mouseUp (at (100));
    box.tick (clock.now + 300);
    EXPECT_FLOAT_EQ (box.getDisplayedValue(), 4.0f); // the release wrote the shown value back
    EXPECT_FLOAT_EQ (parameter, 4.0f);
}

TEST_F (DelayBoxTest, ClearedCallbacksEndTheGestureAndSendNothingMore)
{
    parameter = 1.0f;
    connect();
    box.mouseDown (at (100));
    // Clearing the callbacks ends the open gesture with one last end call.
    box.clearCallbacks();
    EXPECT_EQ (takeEvents(), "begin, end");

    box.mouseDown (at (100));
    box.mouseDrag (at (25));
    box.mouseUp (at (25));
    box.mouseDoubleClick (at (25));
    wheel (1.0f);
    EXPECT_EQ (takeEvents(), "");
    // The drag still moves the shown value by 75 px, 0.6, to 1.6, while the double-click and wheel
    // leave it; no callback is reached.
    EXPECT_FLOAT_EQ (box.getDisplayedValue(), 1.6f);
    EXPECT_FLOAT_EQ (parameter, 1.0f);
}

TEST_F (DelayBoxTest, ColoursFollowValueHoverAndDrag)
{
    EXPECT_EQ (box.getFillColour(), juce::Colour (palette::charcoal));
    EXPECT_EQ (box.getTextColour(), juce::Colours::white);

    // 128 ms before the counter wraps, so the 250 ms hover ramp runs across the wrap.
    clock.now = 0xFFFFFF80u;
    box.mouseEnter (at (10));
    box.tick (clock.now + 125);
    EXPECT_NEAR (box.getHoverAmount(), 0.5f, 1e-5f);
    EXPECT_EQ (box.getFillColour(), juce::Colour (palette::charcoal).interpolatedWith (juce::Colour (palette::slate), 0.5f));
    box.tick (clock.now + 250);
    EXPECT_EQ (box.getHoverAmount(), 1.0f);

    parameter = 1.0f;
    box.tick (clock.now + 400);
    // A non-zero value at full hover fills white with black text.
    EXPECT_EQ (box.getFillColour(), juce::Colours::white);
    EXPECT_EQ (box.getTextColour(), juce::Colours::black);

    box.mouseDown (at (10));
    // A press fills slate with white text, whatever the value.
    EXPECT_EQ (box.getFillColour(), juce::Colour (palette::slate));
    EXPECT_EQ (box.getTextColour(), juce::Colours::white);
    box.mouseUp (at (10));

    box.mouseExit (at (10));
    box.tick (clock.now + 1000);
    // With a non-zero value and the hover gone, the fill settles on paleGrey.
    EXPECT_EQ (box.getFillColour(), juce::Colour (palette::paleGrey));

    const auto image = vornaTest::renderComponent (box);
    EXPECT_EQ (image.getPixelAt (4, 14), juce::Colour (palette::paleGrey));
    // The corner pixel is transparent, so the box is drawn with rounded corners.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
