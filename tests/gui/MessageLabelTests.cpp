/*
 * Exercises ModalMessageLabel through its public measuring, layout, scroll and paint calls, using
 * a 16-point font throughout. The setUp helper gives a label its font, text and bounds and then
 * forces a layout pass, so getLayout, getScrollBar and getTextArea are read only after that pass.
 * The tests cover how measureHeight follows text and width, how lines wrap, when the scroll bar
 * appears, how the wheel moves the text and that a new text colour reaches the painted pixels.
 */
#include "GuiTestSupport.h"

#include "ui/kit/ModalMessageLabel.h"

#include <gtest/gtest.h>

namespace
{
using nolSig::ui::ModalMessageLabel;

// Long enough to need several lines at widths of 200 to 400 and to overflow a 40-pixel-high label,
// which the scroll and wheel tests rely on.
const juce::String longText = "A preset of that name already exists in the user folder. Choosing another name keeps both presets, "
                              "and saving over it replaces the sound stored there with the current one, which cannot be undone.";

// Calls resized() itself after setBounds, because setBounds only triggers it when the size
// changes; a reused label given equal bounds would otherwise keep its old layout.
void setUp (ModalMessageLabel& label, const juce::String& text, int width, int height)
{
    label.setFont (juce::Font (16.0f));
    label.setText (text, juce::dontSendNotification);
    label.setBounds (0, 0, width, height);
    label.resized();
}

// The widest line's horizontal extent, or 0 when the layout has no lines.
float widestLine (const juce::TextLayout& layout)
{
    float widest = 0.0f;

    for (auto& line : layout)
        widest = juce::jmax (widest, line.getLineBoundsX().getLength());

    return widest;
}

TEST (ModalMessageLabel, MeasuresTheHeightItsTextNeeds)
{
    ModalMessageLabel label;
    label.setFont (juce::Font (16.0f));
    // Empty text still measures 4, and one line measures the font height rounded up plus 4, so
    // measureHeight adds 4 pixels to the laid-out text height.
    EXPECT_EQ (label.measureHeight (300), 4) << "empty text";

    label.setText ("One line", juce::dontSendNotification);
    const auto oneLine = label.measureHeight (300);
    EXPECT_EQ (oneLine, (int) std::ceil (juce::Font (16.0f).getHeight()) + 4);

    label.setText (longText, juce::dontSendNotification);
    // A narrower width gives more lines, so more height.
    EXPECT_GT (label.measureHeight (200), label.measureHeight (400));
    EXPECT_GT (label.measureHeight (400), oneLine);

    // At a width of 14 or less the text is laid out 1 pixel wide, whatever the width.
    EXPECT_EQ (label.measureHeight (14), label.measureHeight (3));
    // A width of 15 matches 14, because the text width is the label width less 14 (see maxWidth
    // below), and 15 - 14 is also 1 pixel.
    EXPECT_EQ (label.measureHeight (14), label.measureHeight (15));
}

// Forty W glyphs at 16 points cannot fit in 106 pixels, so the layout has to break inside the
// word, both when the word stands alone and when other words surround it.
TEST (ModalMessageLabel, WrapsAWordLongerThanTheLineInsideTheWord)
{
    const auto word = juce::String::repeatedString ("W", 40);

    for (const auto& text : { word, "Name " + word + " is taken" })
    {
        ModalMessageLabel label;
        setUp (label, text, 120, 400);

        // The text area is 14 pixels narrower than the label: 120 - 14 = 106.
        const auto maxWidth = 120.0f - 14.0f;
        EXPECT_GE (label.getLayout().getNumLines(), 3) << text;
        EXPECT_LE (widestLine (label.getLayout()), maxWidth + 0.5f) << text;
        // The same rule as for plain text: the layout height rounded up, plus 4.
        EXPECT_EQ (label.measureHeight (120), (int) std::ceil (label.getLayout().getHeight()) + 4);
        EXPECT_GT (label.measureHeight (120), 3 * (int) juce::Font (16.0f).getHeight());
    }

    // Ordinary words still break at the blanks, never inside.
    const juce::String words = "alpha beta gamma delta epsilon";
    ModalMessageLabel label;
    setUp (label, words, 100, 400);
    EXPECT_GE (label.getLayout().getNumLines(), 2);

    for (auto& line : label.getLayout())
    {
        const auto range = line.stringRange;
        const auto lineText = words.substring (range.getStart(), range.getEnd()).trim();
        // Each line's first and last words must be whole tokens of the input; a break inside a
        // word would leave a fragment that is not in the token list.
        EXPECT_TRUE (juce::StringArray::fromTokens (words, false).contains (lineText.upToFirstOccurrenceOf (" ", false, false))) << lineText;
        EXPECT_TRUE (juce::StringArray::fromTokens (words, false).contains (lineText.fromLastOccurrenceOf (" ", false, false))) << lineText;
    }
}

TEST (ModalMessageLabel, ScrollBarAppearsOnlyWhenTheTextDoesNotFit)
{
    ModalMessageLabel label;
    setUp (label, longText, 200, 400);
    const auto needed = label.measureHeight (200);

    // Exactly the height the text needs: no scroll bar, text centred.
    label.setSize (200, needed);
    EXPECT_FALSE (label.getScrollBar().isVisible());
    // With no overflow the text area's top is 0 or lower in the label, so it is centred or at the
    // top.
    EXPECT_GE (label.getTextArea().getY(), 0.0f);

    // One pixel less: the scroll bar shows and the text starts at the top.
    label.setSize (200, needed - 1);
    EXPECT_TRUE (label.getScrollBar().isVisible());
    EXPECT_EQ (label.getTextArea().getY(), 0.0f);
    // The scroll bar is a 10-pixel strip at the right edge: x = 200 - 10 = 190, spanning the
    // label's full height.
    EXPECT_EQ (label.getScrollBar().getBounds(), juce::Rectangle<int> (190, 0, 10, needed - 1));

    // A short text in a tall label is centred vertically.
    setUp (label, "Short", 200, 100);
    EXPECT_FALSE (label.getScrollBar().isVisible());
    // Centre of a 100-pixel-high label is at y = 50.
    EXPECT_NEAR (label.getTextArea().getCentreY(), 50.0f, 0.5f);
}

TEST (ModalMessageLabel, WheelScrollsByTheKindOfWheelAndChangingTheTextScrollsBackToTheTop)
{
    ModalMessageLabel label;
    setUp (label, longText, 160, 40);
    ASSERT_TRUE (label.getScrollBar().isVisible());
    // The furthest start the scroll bar allows is its range limit less the 40-pixel visible
    // height.
    const auto maxStart = label.getScrollBar().getMaximumRangeLimit() - 40.0;

    juce::MouseWheelDetails notch {};
    notch.deltaY = -0.1f;
    const auto event = vornaTest::makeMouseEventAt (label, {});

    label.mouseWheelMove (event, notch);
    // A non-smooth notch of -0.1 scrolls down 14 pixels, capped at maxStart.
    EXPECT_NEAR (label.getScrollBar().getCurrentRangeStart(), juce::jmin (14.0, maxStart), 1.0e-3);
    // The text area moves up by exactly the scroll offset.
    EXPECT_FLOAT_EQ (label.getTextArea().getY(), (float) -label.getScrollBar().getCurrentRangeStart());

    auto smooth = notch;
    smooth.isSmooth = true;
    smooth.deltaY = -0.02f;
    const auto before = label.getScrollBar().getCurrentRangeStart();
    label.mouseWheelMove (event, smooth);
    // A smooth wheel delta of -0.02 scrolls a further 10.24 pixels, again capped.
    EXPECT_NEAR (label.getScrollBar().getCurrentRangeStart(), juce::jmin (before + 10.24, maxStart), 1.0e-3);

    // Far past the end: clamped.
    notch.deltaY = -100.0f;
    label.mouseWheelMove (event, notch);
    EXPECT_NEAR (label.getScrollBar().getCurrentRangeStart(), maxStart, 1.0e-3);

    label.setText (longText + " Again.", juce::dontSendNotification);
    // Any new text resets the scroll offset to 0 and puts the text back at the top.
    EXPECT_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);
    EXPECT_EQ (label.getTextArea().getY(), 0.0f);

    // Without a scroll bar the wheel does nothing.
    setUp (label, "Short", 160, 100);
    label.mouseWheelMove (event, notch);
    EXPECT_EQ (label.getScrollBar().getCurrentRangeStart(), 0.0);
}

TEST (ModalMessageLabel, TakesANewTextColourIntoItsLayout)
{
    ModalMessageLabel label;
    setUp (label, "Colour", 200, 40);
    // The colour changes after the layout was built, so the red pixels below show that the layout
    // picks up the new colour without another setText.
    label.setColour (juce::Label::textColourId, juce::Colours::red);

    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (image);
        label.paintEntireComponent (g, true);
    }

    int redPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (auto p = image.getPixelAt (x, y); p.getAlpha() > 200 && p.getRed() > 200 && p.getGreen() < 50)
                ++redPixels;

    EXPECT_GT (redPixels, 10);
}
} // namespace
