#pragma once

#include "ui/kit/BarButton.h"
#include "ui/kit/ModalMessageLabel.h"

// Pieces the dialog contents share: the header row ("nolSig  |" then the title), the message and the
// dialog button style.
namespace NolDialog::parts
{
inline constexpr int contentWidth = 480;
inline constexpr int textFieldHeight = 32;
inline constexpr int textInputHeaderRowHeight = 48;
inline constexpr int buttonWidth = 128;
inline constexpr int buttonHeight = 32;
inline constexpr int buttonGap = 20;
inline constexpr int buttonBottomOffset = 54;

// Sets up and adds the header, title and message labels, in that order.
void addHeading (juce::Component& content, juce::Label& header, juce::Label& title, nolSig::ui::ModalMessageLabel& message,
                 const juce::String& titleText, const juce::String& messageText);

// Places the header and, right after it on the same row, the title, in a row hh pixels high.
void layOutHeaderRow (juce::Label& header, juce::Label& title, int width, int hh);

// Gives a button the dialog button style (filled, light text, accent hover, no outline, a focus ring) and
// adds it.
void addButton (juce::Component& content, BarButton& button);

// The confirming and cancelling buttons side by side, centred, their tops at height - 54.
void layOutButtonPair (juce::Component& confirm, juce::Component& cancel, int width, int height);

// Montserrat Medium and Bold, the dialogs' faces.
juce::Font mediumFont (float height);
juce::Font boldFont (float height);
} // namespace NolDialog::parts
