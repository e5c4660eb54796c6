/*
 * Builds a titled confirmation dialog with one or two upper-case buttons. Its height comes from
 * the measured message, and resized places the header row, message and buttons within that height.
 */
#include "ui/kit/ConfirmContent.h"

#include "ui/kit/DialogContentParts.h"

namespace NolDialog
{
namespace
{
constexpr int minHeight = 180;
constexpr int maxHeight = 360;
constexpr int messageLayoutWidth = 452;
constexpr int chromeHeight = 112;
constexpr int headerRowHeight = 40;

juce::String orDefault (const juce::String& text, const char* fallback)
{
    return text.isNotEmpty() ? text : juce::String (fallback);
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText, const juce::String& cancelText)
    : okButton (orDefault (okText, "OK"), parts::mediumFont (16.0f))
    , cancelButton (orDefault (cancelText, "CANCEL"), parts::mediumFont (16.0f))
{
    parts::addHeading (*this, headerLabel, titleLabel, messageLabel, title, message);

    parts::addButton (*this, okButton);
    // The text is set again in upper case, because the constructor gave it as passed.
    okButton.setButtonText (orDefault (okText, "OK").toUpperCase());

    parts::addButton (*this, cancelButton);
    cancelButton.setButtonText (orDefault (cancelText, "CANCEL").toUpperCase());
    // An empty cancel text hides the button; resized then centres the OK button alone.
    cancelButton.setVisible (cancelText.isNotEmpty());

    // The height is the measured message plus the chrome, clamped. A 40-pixel message gives 152,
    // which becomes 180, and a 300-pixel one gives 412, which becomes 360.
    const auto height = juce::jlimit (minHeight, maxHeight, messageLabel.measureHeight (messageLayoutWidth) + chromeHeight);
    setSize (parts::contentWidth, height);
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto hh = juce::jmin (h, headerRowHeight);

    parts::layOutHeaderRow (headerLabel, titleLabel, w, hh);
    // For h 180 and hh 40, the message height is min(140, 80) - 12 = 68, starting 6 pixels below
    // the header row.
    messageLabel.setBounds (14, hh + 6, juce::jmax (0, w - 28), juce::jmax (0, juce::jmin (h - hh, juce::jmax (0, h - 100)) - 12));

    if (cancelButton.isVisible())
        parts::layOutButtonPair (okButton, cancelButton, w, h);
    else
        okButton.setBounds ((w - parts::buttonWidth) / 2, h - parts::buttonBottomOffset, parts::buttonWidth, parts::buttonHeight);
}
} // namespace NolDialog
