/*
 * Implements a read-only message label that wraps, centres and scrolls its text. layOut builds a
 * TextLayout from the text with overlong words already broken. resized stores that layout and
 * sizes the scroll bar's range to the text height plus padding, showing the bar only when the text
 * overflows. paint draws the stored layout at getTextArea's position, which follows the scroll bar
 * when it is shown and centres the text otherwise. Wheel moves and text changes move the scroll
 * bar, and its listener repaints.
 */
#include "ui/kit/ModalMessageLabel.h"

namespace nolSig::ui
{
namespace
{
// Pixels scrolled per unit of the wheel's deltaY, one value for smooth wheels and one for notched
// wheels.
constexpr double smoothWheelStep = 512.0;
constexpr double notchWheelStep = 140.0;

// The framework's layout breaks lines only at white space on this platform: a word wider than a whole
// line is cut into pieces that fit, each ending in a line break, so it wraps instead of running out of
// the label.
juce::String breakOverlongWords (const juce::String& text, const juce::Font& font, float maxWidth)
{
    juce::String result;
    juce::String word;

    const auto flushWord = [&] {
        if (word.isEmpty())
            return;

        // A word that fits is kept whole.
        if (font.getStringWidthFloat (word) <= maxWidth)
        {
            result += word;
            word.clear();
            return;
        }

        juce::String piece;

        // Characters are added to the piece until one more would pass maxWidth; the piece is then
        // ended by a line break and a new one starts with that character. A piece always holds at
        // least one character, so a glyph wider than maxWidth still stands alone on its line.
        for (auto p = word.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            const auto candidate = piece + juce::String::charToString (c);

            if (piece.isNotEmpty() && font.getStringWidthFloat (candidate) > maxWidth)
            {
                result << piece << "\n";
                piece = juce::String::charToString (c);
            }
            else
            {
                piece = candidate;
            }
        }

        // The last piece gets no line break, so the text after it carries on on the same line.
        result += piece;
        word.clear();
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // Each whitespace character ends the current word and is copied unchanged, so spaces and
        // existing line breaks survive.
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            flushWord();
            result += juce::String::charToString (c);
        }
        else
        {
            word += juce::String::charToString (c);
        }
    }

    flushWord();
    return result;
}
} // namespace

ModalMessageLabel::ModalMessageLabel()
    : juce::Label ({}, {})
{
    // A scale of 1.0 keeps the framework from squeezing the text horizontally.
    setMinimumHorizontalScale (1.0f);
    setEditable (false, false, false);

    addChildComponent (scrollBar);
    scrollBar.setAutoHide (true);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    scrollBar.setSingleStepSize (20.0);
    scrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    scrollBar.removeListener (this);
}

void ModalMessageLabel::layOut (juce::TextLayout& target, int labelWidth) const
{
    // The text is laid out over the label's width less textInsetRight, and never narrower than 1
    // pixel.
    const auto maxWidth = (float) juce::jmax (1, labelWidth - textInsetRight);
    const auto font = getFont();

    juce::AttributedString text;
    text.append (breakOverlongWords (getText(), font, maxWidth), font, findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byChar);
    text.setLineSpacing (0.0f);

    target.createLayout (text, maxWidth);
}

int ModalMessageLabel::measureHeight (int width) const
{
    if (getText().isEmpty())
        return heightPadding;

    // A fresh layout is used, so measuring leaves the drawn layout untouched.
    juce::TextLayout fresh;
    layOut (fresh, width);
    // Example: a layout 41.3 pixels high measures 42 plus heightPadding.
    return (int) std::ceil (fresh.getHeight()) + heightPadding;
}

void ModalMessageLabel::resized()
{
    layOut (layout, getWidth());

    const auto height = getHeight();
    const auto needed = (double) layout.getHeight() + heightPadding;

    scrollBar.setBounds (getWidth() - scrollBarWidth, 0, scrollBarWidth, height);
    // The range runs from 0 to the text height plus padding, never below the label's height, and
    // the visible span is the label's height: a 100-pixel label with 260 pixels of text scrolls
    // over 0..260, showing 100 pixels at a time.
    scrollBar.setRangeLimits (0.0, juce::jmax (needed, (double) height));
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) height);
    scrollBar.setVisible (needed > height);
}

juce::Rectangle<float> ModalMessageLabel::getTextArea() const
{
    const auto textHeight = layout.getHeight();
    // When scrolled, the text moves up by the scroll position; otherwise it is centred vertically
    // but never placed above the top.
    const auto y = scrollBar.isVisible() ? (float) -scrollBar.getCurrentRangeStart()
                                         : juce::jmax (0.0f, ((float) getHeight() - textHeight) / 2.0f);

    return { 0.0f, y, (float) juce::jmax (1, getWidth() - textInsetRight), textHeight };
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, juce::jmax (0, getWidth() - textInsetRight), getHeight());
    layout.draw (g, getTextArea());
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Never passed on: a wheel over the message must not scroll what lies behind the dialog.
    if (! scrollBar.isVisible())
        return;

    const auto range = scrollBar.getCurrentRange();
    // A positive deltaY moves toward the start; for example, a notch of 0.25 on a notched wheel
    // scrolls 35 pixels.
    const auto start = range.getStart() - (double) wheel.deltaY * (wheel.isSmooth ? smoothWheelStep : notchWheelStep);
    scrollBar.setCurrentRange (range.movedToStartAt (start));
}

void ModalMessageLabel::colourChanged()
{
    // The layout carries the text colour, so it is rebuilt when the colour changes.
    resized();
    repaint();
}

void ModalMessageLabel::textWasChanged()
{
    // New text starts scrolled to the top.
    scrollBar.setCurrentRange (0.0, scrollBar.getCurrentRange().getLength());
    resized();
    repaint();
}

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}
} // namespace nolSig::ui
