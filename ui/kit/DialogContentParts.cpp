/*
 * Shared building blocks for dialog contents. They supply the fonts and add and style the heading
 * labels and buttons. They also lay out the header row and the centred pair of buttons.
 */
#include "ui/kit/DialogContentParts.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/MeasureTextWidth.h"
#include "ui/kit/Palette.h"

namespace NolDialog::parts
{
namespace
{
constexpr float headingFontHeight = 16.0f;
constexpr int rowInsetX = 12;
constexpr int rowInsetY = 6;
// This text is both shown and measured by layOutHeaderRow, so the two stay in step.
const char* const headerText = "nolSig  |";
} // namespace

juce::Font mediumFont (float height)
{
    return getMontserratMediumFont (height);
}

juce::Font boldFont (float height)
{
    return getMontserratBoldFont (height);
}

void addHeading (juce::Component& content, juce::Label& header, juce::Label& title, nolSig::ui::ModalMessageLabel& message,
                 const juce::String& titleText, const juce::String& messageText)
{
    const juce::Colour cream (palette::cream);

    header.setText (headerText, juce::dontSendNotification);
    header.setFont (boldFont (headingFontHeight));
    header.setColour (juce::Label::textColourId, cream);
    header.setJustificationType (juce::Justification::centredLeft);
    content.addAndMakeVisible (header);

    title.setText (titleText, juce::dontSendNotification);
    title.setFont (mediumFont (headingFontHeight));
    title.setColour (juce::Label::textColourId, cream);
    title.setJustificationType (juce::Justification::centredLeft);
    content.addAndMakeVisible (title);

    message.setText (messageText, juce::dontSendNotification);
    message.setFont (mediumFont (headingFontHeight));
    message.setColour (juce::Label::textColourId, juce::Colours::white);
    message.setJustificationType (juce::Justification::centred);
    // The message label is resized once its text and font are set, before it joins the content.
    message.resized();
    content.addAndMakeVisible (message);
}

void layOutHeaderRow (juce::Label& header, juce::Label& title, int width, int hh)
{
    // Insets come off both sides and are clamped at zero. A width of 480 gives a row 456 wide.
    const auto rw = juce::jmax (0, width - 2 * rowInsetX);
    const auto rh = juce::jmax (0, hh - 2 * rowInsetY);
    // The header takes its measured width plus 10, at most the row width. The title gets whatever
    // is left.
    const auto w1 = juce::jmin (rw, measureTextWidth (headerText, boldFont (headingFontHeight)) + 10);

    header.setBounds (rowInsetX, rowInsetY, w1, rh);
    title.setBounds (rowInsetX + w1, rowInsetY, rw - w1, rh);
}

// Every dialog button gets the filled style with accent hover, light text and a focus ring, and no
// outline.
void addButton (juce::Component& content, BarButton& button)
{
    button.drawOutline = false;
    button.lightText = true;
    button.filledStyle = true;
    button.accentHover = true;
    button.focusRing = true;
    content.addAndMakeVisible (button);
}

void layOutButtonPair (juce::Component& confirm, juce::Component& cancel, int width, int height)
{
    // The pair and its gap are centred as one block. The confirm button goes on the left and the
    // cancel button after the gap.
    const auto x0 = (width - (2 * buttonWidth + buttonGap)) / 2;
    const auto top = height - buttonBottomOffset;
    confirm.setBounds (x0, top, buttonWidth, buttonHeight);
    cancel.setBounds (x0 + buttonWidth + buttonGap, top, buttonWidth, buttonHeight);
}
} // namespace NolDialog::parts
