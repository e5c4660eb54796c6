/*
 * Tests the value-text formatter, the rotary InteractiveSlider and the IOVerticalSlider by calling
 * their handlers and pure helpers directly. Mouse handlers get events built by vornaTest helpers,
 * and time is given as explicit millisecond stamps to tick, so animations step by exact amounts.
 * The IO slider fixture feeds a fake clock into the slider, and tickAfter advances that clock
 * before ticking. Tests that open the inline value editor need a display and a shown window. They
 * then pump the message loop until the editor's label is removed.
 */
#include "GuiTestSupport.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/SliderValueText.h"

namespace
{
// Draws no knob, so only the value text shows.
struct BlankKnobLook : public juce::LookAndFeel_V4
{
    // Empty override, so any ink in a render comes from the value text alone.
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};

// Visits every pixel and grows a box around each one with nonzero alpha; the result stays empty
// when nothing was drawn, which the tests read as "no text painted".
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

// A plain left press and a Shift plus left press, used to compare normal and fine drags.
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
} // namespace

// Only a minus in front of an all-zero number loses its sign, even with a decimal comma or a
// trailing unit; "-0.01" is nonzero, and "-.0", "-" and "-dB" have no leading digit, so they are
// returned unchanged, and so is the empty string.
TEST (SliderValueText, DropsTheSignOfANegativeZeroOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        { "-0", "0" },
        { "-0.00", "0.00" },
        { "-0,0", "0,0" },
        { "-0.0 dB", "0.0 dB" },
        { "-00", "00" },
        { "-0.01", "-0.01" },
        { "-1", "-1" },
        { "-.0", "-.0" },
        { "-", "-" },
        { "-dB", "-dB" },
        { "0.0", "0.0" },
        { "12 ms", "12 ms" },
        { "", "" },
    };

    // The failure message quotes the input so a failing row can be found.
    for (const auto& [in, out] : cases)
        EXPECT_EQ (formatSliderValueText (in), juce::String (out)) << "'" << in << "'";
}

// The height is always the one set, and the typeface switches to Montserrat Medium only for the
// exact, case-sensitive strings "black" and "white"; an unset property, "od" and "Black" all give
// Jost Black.
TEST (InteractiveKnob, ValueFontFollowsTheKnobType)
{
    InteractiveSlider knob;
    // No built-in text box: the knob paints its own value text.
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

    knob.valueFontHeight = 21.0f;

    const std::pair<juce::var, juce::Typeface::Ptr> cases[] = {
        { juce::var(), getJostBlackTypeface() },
        { "od", getJostBlackTypeface() },
        { "Black", getJostBlackTypeface() },
        { "black", getMontserratMediumTypeface() },
        { "white", getMontserratMediumTypeface() },
    };

    for (const auto& [type, typeface] : cases)
    {
        knob.getProperties().set ("knob_type", type);
        const auto font = knob.getValueFont();
        EXPECT_EQ (font.getTypefacePtr().get(), typeface.get()) << type.toString();
        EXPECT_FLOAT_EQ (font.getHeight(), 21.0f);
    }
}

// The value -0.04 at step 0.1 reads "-0.0", which the formatter turns into "0.0"; once shown, the
// ink centre must lie within 1 px of (45, 35), the middle of the 90x70 knob.
TEST (InteractiveKnob, DrawsItsValueTextOnlyWhenShownCentredOnItsInk)
{
    BlankKnobLook look;
    InteractiveSlider knob;
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setRange (-12.0, 12.0, 0.1);
    knob.setValue (-0.04); // shows as "-0.0"
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setSize (90, 70);

    // With always-show off and no interaction, the shown text is empty and the render has no ink.
    EXPECT_EQ (knob.getShownValueText(), "");
    EXPECT_TRUE (inkBounds (vornaTest::renderComponent (knob)).isEmpty());

    knob.setAlwaysShowValue (true);
    EXPECT_EQ (knob.getShownValueText(), "0.0");

    const auto ink = inkBounds (vornaTest::renderComponent (knob));
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.toFloat().getCentreX(), 45.0f, 1.0f);
    EXPECT_NEAR (ink.toFloat().getCentreY(), 35.0f, 1.0f);

    // Detach the local look so the knob no longer points at it.
    knob.setLookAndFeel (nullptr);
}

// After startValueTextFade the alpha falls linearly from 1 to 0 over 500 ms, so +250 gives 0.5;
// tick does nothing while no fade runs.
TEST (InteractiveKnob, ValueTextFadesOverHalfASecond)
{
    InteractiveSlider knob;
    EXPECT_EQ (knob.getValueTextAlpha(), 0.0f);

    knob.tick (5000); // no fade running: nothing
    EXPECT_EQ (knob.getValueTextAlpha(), 0.0f);

    // 256 ms before the 32-bit counter wraps, so start + 500 lands past zero and the elapsed time
    // must survive the wrap.
    const juce::uint32 start = 0xFFFFFF00u;
    knob.startValueTextFade (start);
    knob.tick (start + 250);
    EXPECT_NEAR (knob.getValueTextAlpha(), 0.5f, 1e-5f);
    knob.tick (start + 500);
    EXPECT_EQ (knob.getValueTextAlpha(), 0.0f);

    // showValueText sets full alpha at once, with no fade.
    knob.showValueText();
    EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
}

// A 50 px upward drag on a 0..1 range adds 0.1 plainly (500 px per full range) and 0.0125 with
// Shift, one eighth of that; each case uses a fresh knob.
TEST (InteractiveKnob, ShiftDragsEightTimesFiner)
{
    for (const auto& [mods, expected] : { std::pair { leftButton, 0.1 }, std::pair { shiftLeft, 0.0125 } })
    {
        InteractiveSlider knob;
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5);
        knob.setSize (60, 60);
        knob.setWantsKeyboardFocus (false); // not on screen: nothing to focus

        knob.mouseDown (vornaTest::makeMouseEventAt (knob, { 30.0f, 30.0f }, mods));
        auto drag = vornaTest::makeMouseEventAt (knob, { 30.0f, -20.0f }, mods);
        knob.mouseDrag (drag.withNewPosition (juce::Point<float> (30.0f, -20.0f)));
        // The release carries no modifiers, as a real button-up would.
        knob.mouseUp (vornaTest::makeMouseEventAt (knob, { 30.0f, -20.0f }, {}));

        EXPECT_NEAR (knob.getValue(), 0.5 + expected, 1e-6) << (mods.isShiftDown() ? "with Shift" : "without Shift");
    }
}

// The inline editor takes the keyboard focus: the knob must be on screen.
TEST (InteractiveKnob, DoubleClickClosesTheValueEditorDiscardingItsText)
{
    // Skips the test when no display is available.
    VORNA_REQUIRE_DISPLAY();
    InteractiveSlider knob;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setRange (0.0, 10.0);
    knob.setValue (4.0);
    // A double-click sets the value to 5.
    knob.setDoubleClickReturnValue (true, 5.0);
    knob.setSize (60, 60);
    vornaTest::ShownWindow window (knob);

    // Opening the editor hides the painted value text so the two don't overlap.
    knob.showValueEditor();
    ASSERT_TRUE (knob.isValueEditorOpen());
    EXPECT_TRUE (knob.isValueTextHidden());

    // The editor label is the knob's only child, at index 0.
    auto* label = dynamic_cast<juce::Label*> (knob.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    label->getCurrentTextEditor()->setText ("9");

    // Click count 2 makes this a double-click; it closes the editor without applying the typed
    // "9".
    knob.mouseDoubleClick (vornaTest::makeMouseEventAt (knob, { 30.0f, 30.0f }, leftButton, 2));
    EXPECT_FALSE (knob.isValueEditorOpen());
    EXPECT_FALSE (knob.isValueTextHidden());
    EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 5.0); // the double-click value, not the typed 9

    // The closed label goes on the next message loop turn, not inside the call.
    EXPECT_EQ (knob.getNumChildComponents(), 1);
    // Pumps messages until the deferred removal of the label has happened.
    vornaTest::runMessageLoopUntil ([&] { return knob.getNumChildComponents() == 0; });
    EXPECT_EQ (knob.getNumChildComponents(), 0);

    // Dismissing with nothing open changes nothing.
    knob.dismissValueEditor();
    // A second dismiss with nothing open leaves the editor closed.
    EXPECT_FALSE (knob.isValueEditorOpen());
}

// hideEditor(false) keeps the typed text, so closing the label applies "7.5" to the value.
TEST (InteractiveKnob, ValueEditorAppliesTypedTextWhenItCloses)
{
    VORNA_REQUIRE_DISPLAY();
    InteractiveSlider knob;
    knob.setRange (0.0, 10.0);
    knob.setSize (60, 60);
    vornaTest::ShownWindow window (knob);
    knob.showValueEditor();

    auto* label = dynamic_cast<juce::Label*> (knob.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->getCurrentTextEditor()->setText ("7.5");
    label->hideEditor (false);
    EXPECT_DOUBLE_EQ (knob.getValue(), 7.5);

    vornaTest::runMessageLoopUntil ([&] { return knob.getNumChildComponents() == 0; });
    EXPECT_FALSE (knob.isValueEditorOpen());
    EXPECT_EQ (knob.getNumChildComponents(), 0);
}

// computeGeometry is a pure function of size, the constant 16, hover amount, value and range, so
// each row can be checked without a component.
TEST (IOSlider, GeometryFollowsSizeThumbAndValue)
{
    struct Case
    {
        // Expected results per size: radius 14 throughout; columnX centres a 60 px column (100
        // wide gives 20, 61 wide rounds down to 0); the track starts at 30 and leaves 92 px below
        // it (300 - 30 - 92 = 178); in the first three rows the 80x60 text box starts at trackTop
        // + trackHeight.
        int w, h;
        int radius, columnX, trackTop, trackHeight;
        juce::Rectangle<int> textBox;
    };

    const Case cases[] = {
        { 60, 300, 14, 0, 30, 178, { -10, 208, 80, 60 } },
        { 100, 200, 14, 20, 30, 78, { 10, 108, 80, 60 } },
        { 61, 122, 14, 0, 30, 0, { -9, 30, 80, 60 } }, // no room for a track
        { 60, 50, 14, 0, 0, 0, { -10, -37, 80, 60 } }, // shorter than the reserved bottom
    };

    for (const auto& c : cases)
    {
        const auto geo = IOVerticalSlider::computeGeometry (c.w, c.h, 16, 0.0f, 0.0, 0.0, 1.0);
        EXPECT_EQ (geo.thumbRadius, c.radius);
        EXPECT_EQ (geo.columnX, c.columnX) << c.w << "x" << c.h;
        EXPECT_EQ (geo.trackTop, c.trackTop) << c.w << "x" << c.h;
        EXPECT_EQ (geo.trackHeight, c.trackHeight) << c.w << "x" << c.h;
        EXPECT_EQ (geo.textBox, c.textBox) << c.w << "x" << c.h;
        EXPECT_EQ (geo.thumbCentre.y, (float) (c.trackTop + c.trackHeight)); // value at the start: bottom
    }

    // A hover amount of 0 gives a 24 px thumb and 1 gives 32.
    EXPECT_EQ (IOVerticalSlider::computeGeometry (60, 300, 16, 0.0f, 0.0, 0, 1).thumbDiameter, 24.0f);
    EXPECT_EQ (IOVerticalSlider::computeGeometry (60, 300, 16, 1.0f, 0.0, 0, 1).thumbDiameter, 32.0f);

    // The thumb travels linearly over the track, clamped at its ends, and sits at the bottom for a
    // range that does not rise.
    const std::tuple<double, double, double, float> values[] = {
        { 0.0, -30.0, 30.0, 119.0f },
        { 30.0, -30.0, 30.0, 30.0f },
        { 15.0, -30.0, 30.0, 74.5f },
        { 99.0, -30.0, 30.0, 30.0f },
        { -99.0, -30.0, 30.0, 208.0f },
        { 5.0, 1.0, 1.0, 208.0f },
    };

    // Track 30..208 over -30..30: value 0 is halfway, 208 - 89 = 119; 15 is three quarters up,
    // 74.5; values outside clamp to 30 or 208; an empty range (1..1) puts the thumb at the bottom.
    for (const auto& [value, start, end, y] : values)
    {
        const auto geo = IOVerticalSlider::computeGeometry (60, 300, 16, 0.0f, value, start, end);
        EXPECT_FLOAT_EQ (geo.thumbCentre.y, y) << value << " in " << start << ".." << end;
        EXPECT_FLOAT_EQ (geo.thumbCentre.x, 30.0f);
    }
}

// Each test gets a 60x300 slider on -30..30 at 0, driven by the fake clock.
struct IOSliderTest : public ::testing::Test
{
    IOSliderTest()
    {
        slider.setClock (clock.source());
        slider.setRange (-30.0, 30.0);
        slider.setValue (0.0);
        slider.setSize (60, 300);
    }

    // Moves the fake clock forward, then ticks the slider with the new time, so animation steps
    // are exact.
    void tickAfter (juce::uint32 ms)
    {
        clock.advance (ms);
        slider.tick (clock.now);
    }

    // Events on the column centre x = 30, with a left press unless other modifiers are given.
    juce::MouseEvent at (float y, juce::ModifierKeys mods = leftButton) { return vornaTest::makeMouseEventAt (slider, { 30.0f, y }, mods); }

    vornaTest::FakeClock clock;
    IOVerticalSlider slider { "IN" };
};

TEST_F (IOSliderTest, StartsShowingItsLabel)
{
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (slider.getWantsKeyboardFocus());
    EXPECT_FALSE (slider.getSliderSnapsToMousePosition());
    EXPECT_EQ (slider.getShownText(), "IN");
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::idle);
    EXPECT_EQ (slider.getHoverAmount(), 0.0f);
    // The slider installs its own look rather than the default one.
    EXPECT_EQ (&slider.getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel(), false);
}

TEST_F (IOSliderTest, OnlyTheColumnAroundTheTrackTakesTheMouse)
{
    // Column 0..59, band 30 - 14 = 16 up to 16 + 178 + 28 = 222.
    const std::tuple<int, int, bool> points[] = {
        { 30, 16, true },
        { 30, 15, false },
        { 30, 221, true },
        { 30, 222, false },
        { 0, 100, true },
        { 59, 100, true },
        { 60, 100, false },
        { 30, 260, false },
    };

    for (const auto& [x, y, hit] : points)
        EXPECT_EQ (slider.hitTest (x, y), hit) << x << "," << y;

    // No track: the band is just the thumb's height.
    slider.setSize (60, 122);
    // With a 122 px height the track is 0 long, so the band is 16 up to 16 + 0 + 28 = 44,
    // exclusive.
    EXPECT_TRUE (slider.hitTest (30, 16));
    EXPECT_TRUE (slider.hitTest (30, 43));
    EXPECT_FALSE (slider.hitTest (30, 44));
}

// For this slider the look reports radius 14 and puts the slider bounds on the track only; for
// other sliders it gives radius 5 at 100x10 horizontal, radius 12 at 40x100 vertical, and full
// local bounds as the layout.
TEST_F (IOSliderTest, LookFixesTheLayoutAndThumb)
{
    auto& lnf = slider.getLookAndFeel();
    EXPECT_EQ (lnf.getSliderThumbRadius (slider), 14);
    EXPECT_EQ (lnf.getSliderLayout (slider).sliderBounds, juce::Rectangle<int> (0, 30, 60, 178));

    juce::Slider other (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    other.setSize (100, 10);
    EXPECT_EQ (lnf.getSliderThumbRadius (other), 5);
    EXPECT_EQ (lnf.getSliderLayout (other).sliderBounds, other.getLocalBounds());
    other.setSliderStyle (juce::Slider::LinearVertical);
    other.setSize (40, 100);
    EXPECT_EQ (lnf.getSliderThumbRadius (other), 12);
}

// Drags are relative to the press point: 50 px up moves the 60-wide range by 60 * 50 / 500 = 6,
// and with Shift 80 px moves it by 60 * 80 / 4000 = 1.2.
TEST_F (IOSliderTest, DragsFromWhereItWasAndFinerWithShift)
{
    const auto thumbY = slider.getGeometry().thumbCentre.y;

    // A press away from the thumb does not jump the value.
    slider.mouseDown (at (thumbY + 40.0f));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    slider.mouseDrag (at (thumbY - 10.0f));
    EXPECT_NEAR (slider.getValue(), 60.0 * 50.0 / 500.0, 1e-6);
    slider.mouseUp (at (thumbY - 10.0f, {}));

    slider.setValue (0.0);
    slider.mouseDown (at (100.0f, shiftLeft));
    slider.mouseDrag (at (20.0f, shiftLeft));
    EXPECT_NEAR (slider.getValue(), 60.0 * 80.0 / 4000.0, 1e-6);
    slider.mouseUp (at (20.0f, {}));
}

TEST_F (IOSliderTest, ValueTextHoldsFadesOutAndTheLabelFadesBackIn)
{
    // 1536 ms before the counter wraps, so the wrap falls inside the fade-out.
    clock.now = 0xFFFFFA00u; // the counter wraps on the way

    slider.mouseDown (at (100.0f));
    EXPECT_TRUE (slider.isShowingValue());
    EXPECT_EQ (slider.getShownText(), "0.0000000"); // the slider's own text for 0, sign of a zero dropped
    slider.setValue (-0.0000001);
    EXPECT_EQ (slider.getShownText(), "-0.0000001");
    slider.setValue (0.0);
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::pressed);

    // The release starts the hold phase; it lasts 1500 ms, after which a 250 ms fade-out runs, the
    // label replaces the value, and a 250 ms fade-in returns to idle at alpha 1.
    slider.mouseUp (at (100.0f, {}));
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::hold);

    tickAfter (1499);
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::hold);
    tickAfter (1); // exactly 1500 ms
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::fadingOut);
    tickAfter (125);
    EXPECT_NEAR (slider.getTextAlpha(), 0.5f, 1e-5f);
    EXPECT_TRUE (slider.isShowingValue());
    tickAfter (125);
    EXPECT_FALSE (slider.isShowingValue());
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::fadingIn);
    EXPECT_EQ (slider.getShownText(), "IN");
    tickAfter (125);
    EXPECT_NEAR (slider.getTextAlpha(), 0.5f, 1e-5f);
    tickAfter (125);
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::idle);

    // Pressing again within the hold keeps the value shown without a fade.
    slider.mouseDown (at (100.0f));
    slider.mouseUp (at (100.0f, {}));
    tickAfter (1000);
    slider.mouseDown (at (100.0f));
    EXPECT_EQ (slider.getTextPhase(), IOVerticalSlider::pressed);
    EXPECT_EQ (slider.getTextAlpha(), 1.0f);
    tickAfter (3000);
    EXPECT_TRUE (slider.isShowingValue());
}

TEST_F (IOSliderTest, HoverGrowsTheThumbAndOutlastsThePress)
{
    // Entering sets the hover target to 1, and the amount moves toward it over 250 ms; at 0.5 the
    // thumb is midway, 28 px.
    slider.mouseEnter (at (100.0f, {}));
    EXPECT_EQ (slider.getHoverTarget(), 1.0f);
    tickAfter (125);
    EXPECT_NEAR (slider.getHoverAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR (slider.getGeometry().thumbDiameter, 28.0f, 1e-4f);
    tickAfter (125);
    EXPECT_EQ (slider.getHoverAmount(), 1.0f);

    // Leaving while pressed keeps the hover until the release, outside, fades it out.
    slider.mouseDown (at (100.0f));
    slider.mouseExit (at (500.0f));
    EXPECT_EQ (slider.getHoverTarget(), 1.0f);
    slider.mouseUp (at (500.0f, {}));
    EXPECT_EQ (slider.getHoverTarget(), 0.0f);
    tickAfter (250);
    EXPECT_EQ (slider.getHoverAmount(), 0.0f);

    // Disabling while hovered and pressed drops both; enabling again does not bring the hover back.
    slider.mouseEnter (at (100.0f, {}));
    slider.mouseDown (at (100.0f));
    tickAfter (250);
    slider.setEnabled (false);
    EXPECT_FALSE (slider.isPressed());
    EXPECT_EQ (slider.getHoverTarget(), 0.0f);
    tickAfter (250);
    EXPECT_EQ (slider.getHoverAmount(), 0.0f);
    slider.setEnabled (true);
    tickAfter (250);
    EXPECT_EQ (slider.getHoverAmount(), 0.0f);

    // A disabled slider does not hover.
    slider.setEnabled (false);
    slider.mouseEnter (at (100.0f, {}));
    EXPECT_EQ (slider.getHoverTarget(), 0.0f);
}

TEST_F (IOSliderTest, PaintsTheThumbWhereTheValuePutsItAndTheLabelBelow)
{
    slider.setValue (15.0); // three quarters up: y = 30 + 178 - 133.5 = 74.5
    const auto image = vornaTest::renderComponent (slider);

    // With a 24 px thumb centred at 74.5, rows 74 and 85 fall inside it, while 88 and 120 fall
    // outside.
    EXPECT_EQ (image.getPixelAt (30, 74), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (30, 74 + 11), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (30, 74 + 14), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (30, 120), juce::Colours::white);

    // The label "IN" is drawn in the text box (208..268), centred.
    int labelInk = 0;

    // Counts strongly opaque pixels in the 60x60 area under the track; more than 20 shows the
    // label was drawn there.
    for (int y = 208; y < 268; ++y)
        for (int x = 0; x < 60; ++x)
            labelInk += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    EXPECT_GT (labelInk, 20);
}
