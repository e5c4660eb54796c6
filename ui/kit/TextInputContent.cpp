/*
 * Builds a one-line text prompt from shared dialog parts: heading labels, a styled, centred text
 * editor and two bar buttons. Return in the editor calls onSubmit through onReturnPressed. resized
 * stacks the header, message and field from the top, and parts place the buttons.
 */
#include "ui/kit/TextInputContent.h"

#include "ui/kit/DialogContentParts.h"
#include "ui/kit/Palette.h"

namespace NolDialog
{
namespace
{
constexpr int contentHeight = 384;
constexpr int textFieldInset = 24;
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText)
    : confirmButton ({}, parts::mediumFont (16.0f))
    , cancelButton ("CANCEL", parts::mediumFont (16.0f))
{
    parts::addHeading (*this, headerLabel, titleLabel, messageLabel, title, message);

    const juce::Colour accent (palette::accent);
    textEditor.setName ({});
    // With no password character and no new line on Return, a Return press reaches onReturnPressed
    // as a submit.
    textEditor.setPasswordCharacter (0);
    textEditor.setMultiLine (false, false);
    textEditor.setReturnKeyStartsNewLine (false);
    textEditor.setFont (parts::mediumFont (16.0f));
    textEditor.setText (initialText, true);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::charcoal));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x42));
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    textEditor.setColour (juce::CaretComponent::caretColourId, accent);
    textEditor.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    textEditor.setColour (juce::ScrollBar::trackColourId, juce::Colour (palette::graphite));
    textEditor.setJustification (juce::Justification::centred);
    textEditor.setPopupMenuEnabled (true);
    addAndMakeVisible (textEditor);

    parts::addButton (*this, confirmButton);
    parts::addButton (*this, cancelButton);

    // onSubmit is read at each press, so it can be set after construction.
    textEditor.onReturnPressed = [this] {
        if (onSubmit != nullptr)
            onSubmit();
    };

    setSize (parts::contentWidth, contentHeight);
}

TextInputContent::~TextInputContent()
{
    // Cleared first because the callback captures this, and the editor outlives the destructor
    // body.
    textEditor.onReturnPressed = nullptr;
}

bool TextInputContent::acceptsReturnKey (const juce::KeyPress&)
{
    // Claims every key passed in, so the host leaves Return presses to the field.
    return true;
}

void TextInputContent::layOutHeaderRow (int hh)
{
    parts::layOutHeaderRow (headerLabel, titleLabel, getWidth(), hh);
}

void TextInputContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto hh = juce::jmin (h, parts::textInputHeaderRowHeight);
    const auto rw = juce::jmax (0, w - 24);
    layOutHeaderRow (hh);

    const auto m = messageLabel.measureHeight (w - 24);
    // The message area is the measured height plus 12, held to 40..80 px and to the space left;
    // the label sits 6 px inside it at top and bottom. Example: a 20 px message gives mh 40 and a
    // 28 px label.
    const auto mh = juce::jmin (h - hh, juce::jlimit (40, 80, m + 12));
    messageLabel.setBounds (12, hh + 6, rw, juce::jmax (0, mh - 12));

    const auto below = h - (hh + mh);
    // The field sits right under the message area, inset 24 px from each side, and is at most
    // parts::textFieldHeight tall.
    textEditor.setBounds (textFieldInset, hh + mh, juce::jmax (0, w - 2 * textFieldInset), juce::jmax (0, juce::jmin (below, parts::textFieldHeight)));

    parts::layOutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace NolDialog
